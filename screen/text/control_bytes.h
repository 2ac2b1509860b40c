#pragma once
// The bytes that frame what a terminal sends: keys' escape sequences and its answers alike.

inline constexpr char escapeByte = '\x1b';
// A control sequence ends at its first byte in this range, after its parameters.
inline constexpr int firstFinalByte = 0x40;
inline constexpr int lastFinalByte = 0x7E;
// Bytes of one key sent together (escape sequences, UTF-8) arrive within this time.
inline constexpr int keySequenceGapMs = 30;
