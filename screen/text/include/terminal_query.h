#pragma once
// The answers to the graphics query, picked out of what the terminal sends back, byte by byte
// as it arrives: an answer begun is collected to its end (a bounded length of it; the rest is
// dropped) and never becomes keys; every other byte was typed and is kept, in order.

#include "terminal.h"

#include <cstddef>
#include <string>

// The terminal is asked with the kitty graphics query, then for its primary device attributes,
// which every terminal answers, so their answer closes the exchange.
inline constexpr char kittyGraphicsQuery[] = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
inline constexpr char deviceAttributesQuery[] = "\x1b[c";
// The longest answer kept; a longer one is dropped whole.
inline constexpr size_t answerLimit = 256;

enum class AnswerStep {
    typed,      // the byte, and any held before it, were typed
    collecting, // part of an answer, or of what may begin one (ESC, ESC [)
    ended,      // an answer ended with this byte
};

struct AnswerReader {
    std::string answer; // the answer begun, at most answerLimit bytes of it
    bool overLong = false;
    int lastByte = -1;
    std::string typed; // the bytes that were no answer, in order
    TerminalGraphics said = {false, false, false};
    bool attributesCame = false; // the device attributes' answer ended (kept or dropped)
};

AnswerStep feedAnswerReader(AnswerReader& reader, int byte);
// At the end of a wait: ESC, ESC [ or ESC _ alone were typed; an unfinished answer is dropped.
void finishAnswerReader(AnswerReader& reader);

// What a whole run of received bytes holds, read as a wait that ended after it would read it.
// complete is set once the device attributes' answer is there.
TerminalGraphics readGraphicsAnswers(const std::string& received, std::string& typed,
                                     bool& complete);

// A key wait read ESC: reads on as the terminal's answer when one begins there (waiting up to
// the late limit while an answer is owed, a key sequence's gap otherwise) and gives true, the
// answer counted for the next picture and no key. False for a key: the bytes after its ESC are
// handed back for the key's own reading.
bool takeAnswerAfterEscape();
