#pragma once
// The terminal asked what pixel graphics it shows, and its answers picked out of what it sends
// back, byte by byte as it arrives: an answer begun is collected to its end (a bounded length of
// it; the rest is dropped) and never becomes keys; every other byte was typed and is kept, in
// order.

#include <cstddef>
#include <string>
#include <vector>

// What the terminal said of its pixel graphics when asked.
struct TerminalGraphics {
    bool answered; // its primary device attributes came within the limit
    bool sixels;   // a 4 among them
    bool kitty;    // an OK to the kitty graphics query
    // The largest sixel image it draws, in pixels, when it told (0 when it did not).
    int graphicsWidthLimit;
    int graphicsHeightLimit;
    bool pixelMouse; // it knows the mouse's pixel positions (mode 1016)
};
// The longest the terminal is waited for before the first picture.
inline constexpr int terminalAnswerLimitMs = 100;
// How long after the question a late answer is still waited for when the picture closes, and how
// long an answer begun gets to end.
inline constexpr int terminalLateAnswerLimitMs = 1000;
// How long after the question an answer is still owed: until then the terminal echoes nothing,
// the line input echoes the user's own bytes, and an answer that comes is dropped whole.
inline constexpr int terminalAnswerOwedMs = 10000;
// Asks the terminal on the first call, when standard input and output are that terminal, and
// gives that answer from then on. Keys typed meanwhile are kept for the key waits.
TerminalGraphics askTerminalGraphics();
// Before text mode: waits out an answer still owed (up to the late limit from the question),
// keeping what is typed meanwhile for the key waits and the line input; an answer still owed
// after that is looked for in the line input's reads until it comes or is no longer owed.
void awaitLateTerminalAnswer();

// The terminal is asked with the kitty graphics query, for the largest sixel image it draws
// (xterm's is 1000 by 1000 unless raised), whether it reports the mouse in pixels, then for its
// primary device attributes, which every terminal answers, so their answer closes the exchange.
inline constexpr char kittyGraphicsQuery[] = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
inline constexpr char graphicsLimitQuery[] = "\x1b[?2;1S";
inline constexpr char pixelMouseQuery[] = "\x1b[?1016$p";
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
    std::vector<long long> answerArrivals;
    bool overLong = false;
    int lastByte = -1;
    long long lastArrival = 0;
    std::string typed; // the bytes that were no answer, in order
    std::vector<long long> typedArrivals;
    bool owed = false;     // an answer is owed: '[' may begin its rest, its ESC read apart
    int keyGapMs = 0;      // the gap of the keys read meanwhile; 0 for a key's usual one
    bool headless = false; // the answer begun came without its ESC, which was read as a key
    TerminalGraphics said = {};
    bool attributesCame = false; // the device attributes' answer ended (kept or dropped)
};

// A byte and its arrival (as lastKeyArrivalMs gives it): an ESC, or ESC [ or ESC _, whose next
// byte came after a key's gap was typed alone, whatever may follow.
AnswerStep feedAnswerReader(AnswerReader& reader, int byte, long long arrivalMs = 0);
// At the end of a wait: ESC, ESC [ or ESC _ alone were typed; an unfinished answer is dropped.
void finishAnswerReader(AnswerReader& reader);

// What a whole run of received bytes holds, read as a wait that ended after it would read it.
// complete is set once the device attributes' answer is there.
TerminalGraphics readGraphicsAnswers(const std::string& received, std::string& typed,
                                     bool& complete);

// A key wait read ESC: reads on as the terminal's answer when one begins within a key's gap,
// giving answer, the answer counted for the next picture and no key. Otherwise the bytes after
// the ESC are handed back with their arrivals: the Escape key alone when the next came after the
// gap (or none came), a key sequence's first byte when within it.
enum class AfterEscape {
    answer,
    escapeAlone,
    keySequence,
};
AfterEscape takeAnswerAfterEscape(int keyGapMs = 0);
// A key wait read '[' while an answer is owed: an ESC that arrived apart from the rest of the
// answer was the Escape key; the rest is dropped as the answer it is, giving true. False for a
// key: the bytes after the '[' are handed back.
bool takeAnswerTail();
