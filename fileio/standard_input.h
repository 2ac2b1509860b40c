#pragma once
// The one reader of standard input. Every line, number, answer and key the programs take comes
// through its byte queue, read from the descriptor with read(2) and nothing else, so no byte
// read ahead is lost between the line input, the key waits and the terminal's answers.
//
// The queue's one rule: on a terminal, the bytes a line read fetched and left (the rest of the
// typed line, its line end) stay for the line input and are no keys; a key read takes the bytes
// behind them, reading the terminal afresh. From a pipe or a file there is one stream: a key is
// the next byte, whoever fetched it.

#include <cstddef>

inline constexpr int inputEnd = -1;  // the input ended, or cannot be read
inline constexpr int inputNone = -2; // no byte within the time
inline constexpr size_t inputQueueSize = 8192;

// Reads fd from now on, the queue emptied; standard input until a test says otherwise.
void useInputDescriptor(int fd);

// The next byte for the line input, waiting as long as it takes; inputEnd at the end.
int nextLineByte();
// The byte nextLineByte just gave goes back in front of the line input.
void handBackLineByte(int byte);

// The next key byte within timeoutMs (below 0: as long as it takes): a byte, inputNone or
// inputEnd.
int nextKeyByte(int timeoutMs);
// When the byte nextKeyByte last gave arrived: the read that fetched it, in milliseconds of the
// monotonic clock. Bytes read together arrived together; a key's bytes within its gap.
long long lastKeyArrivalMs();
long long monotonicMs();
// A key byte, or the end, can be taken at once, or could within timeoutMs.
bool keyByteWaits(int timeoutMs);
// Bytes taken as key bytes go back in front of the next key reads, in their order, each with its
// arrival (null: now). Bytes beyond the queue's room are dropped.
void handBackKeyBytes(const char* bytes, size_t count, const long long* arrivalsMs = nullptr);

// Where the terminal must not echo what comes (an answer it still owes), a reader of the key
// bytes can take over fetching the terminal's lines: set, it is called when the line input has
// no byte left, and gives a line through addLineBytes, or none (the terminal's own line is read
// then), or the end of input.
enum class LineFetch {
    line,
    none,
    ended,
};
using LineFetcher = LineFetch (*)();
void setLineFetcher(LineFetcher fetcher); // nullptr: the terminal's lines as it gives them
// Bytes for the line input, behind those it holds.
void addLineBytes(const char* bytes, size_t count);
