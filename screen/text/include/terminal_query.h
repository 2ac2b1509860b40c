#pragma once
// The answers to the graphics query, picked out of what the terminal sent back.

#include "terminal.h"

#include <string>

// The terminal is asked with the kitty graphics query, then for its primary device attributes,
// which every terminal answers, so their answer closes the exchange.
inline constexpr char kittyGraphicsQuery[] = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
inline constexpr char deviceAttributesQuery[] = "\x1b[c";

// Reads the answers in what came back; every other byte was typed and goes to typed, in order.
// complete is set once the device attributes' answer is there.
TerminalGraphics readGraphicsAnswers(const std::string& received, std::string& typed,
                                     bool& complete);

// True while the terminal was asked and its device attributes have not come back.
bool terminalAnswerPending();
// A whole escape sequence a key wait read: true when it is (part of) the terminal's answer,
// which then counts for the next picture and is no key.
bool takeLateAnswer(const std::string& sequence);
