#pragma once
// The number a prompt's line gives, and the values the three prompts store from it.

#include <cstdint>
#include <cstdio>

// Characters of a line the conversion looks at; the rest of a longer line is dropped.
inline constexpr int promptLineLength = 21;

// Leading spaces and tabs, one optional sign, decimal digits up to the first other
// character; no digits give 0. Wraps modulo 65536 with the sign applied.
int16_t parsePromptNumber(const char* text);

uint8_t weaponCountFromNumber(int16_t number);    // low 8 bits, at most weaponCountLimit
uint8_t keyCountFromNumber(int16_t number);       // low 8 bits, at most keyCountLimit
uint8_t nightmareCheatFromNumber(int16_t number); // nightmareCheatsOff for 0, else ...On

// Reads one line of standard input (at most lineReadLimit bytes of it) into field: its first
// promptLineLength characters, without the line end. False at the end of input before any
// character; the stream can then be read again (a terminal gives more after Ctrl-D).
bool readPromptLine(char (&field)[promptLineLength + 1]);
