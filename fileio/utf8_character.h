#pragma once
// UTF-8 characters, decoded and encoded. Inline, so that the modules, which link nothing of the
// program, use the same code: a lead byte from 0xC0 on says how many continuation bytes follow,
// each carrying six bits of the code.

#include <cstddef>

inline constexpr unsigned char firstUtf8Lead = 0xC0;
inline constexpr unsigned char threeByteUtf8Lead = 0xE0;
inline constexpr unsigned char fourByteUtf8Lead = 0xF0;
inline constexpr unsigned char firstInvalidUtf8Lead = 0xF8; // no character begins from here
inline constexpr unsigned char utf8ContinuationMask = 0xC0;
inline constexpr unsigned char utf8ContinuationTag = 0x80;
inline constexpr unsigned char utf8ContinuationPayload = 0x3F;
inline constexpr int utf8ContinuationBits = 6;
inline constexpr int mostUtf8Continuations = 3;
inline constexpr size_t longestUtf8Character = mostUtf8Continuations + 1;
inline constexpr char32_t highestCodePoint = 0x10FFFF;
inline constexpr char32_t firstSurrogate = 0xD800;
inline constexpr char32_t lastSurrogate = 0xDFFF;
// The smallest code of a character of 0, 1, 2 and 3 continuations: a smaller one is overlong.
inline constexpr char32_t utf8Shortest[] = {0, 0x80, 0x800, 0x10000};
inline constexpr unsigned char utf8Leads[] = {0, firstUtf8Lead, threeByteUtf8Lead,
                                              fourByteUtf8Lead};

// The continuation bytes a lead byte announces: none below 0xC0 (one byte alone, or a
// continuation), three from 0xF0 up, where the longest form begins.
inline int utf8ContinuationCount(unsigned char lead) {
    return lead >= fourByteUtf8Lead    ? mostUtf8Continuations
           : lead >= threeByteUtf8Lead ? 2
           : lead >= firstUtf8Lead     ? 1
                                       : 0;
}

// The code's bits a lead byte of that many continuations carries.
inline char32_t utf8LeadBits(unsigned char lead, int continuations) {
    return continuations == 0 ? lead : lead & (utf8ContinuationPayload >> continuations);
}

inline bool isUtf8Continuation(unsigned char byte) {
    return (byte & utf8ContinuationMask) == utf8ContinuationTag;
}

// The code with a continuation byte's six bits added below it.
inline char32_t withUtf8Continuation(char32_t code, unsigned char byte) {
    return (code << utf8ContinuationBits) | (byte & utf8ContinuationPayload);
}

// The length of the valid UTF-8 character at the start of the available bytes, and its code;
// 0 when they begin none: a stray continuation, a lead from 0xF8, a cut sequence, an overlong
// form, a surrogate, a code above U+10FFFF.
inline size_t decodeUtf8(const unsigned char* bytes, size_t available, char32_t& code) {
    if (available == 0 || bytes[0] >= firstInvalidUtf8Lead ||
        (bytes[0] >= utf8ContinuationTag && bytes[0] < firstUtf8Lead)) {
        return 0;
    }
    int continuations = utf8ContinuationCount(bytes[0]);
    size_t length = static_cast<size_t>(continuations) + 1;
    if (length > available) {
        return 0;
    }
    char32_t decoded = utf8LeadBits(bytes[0], continuations);
    for (size_t i = 1; i < length; ++i) {
        if (!isUtf8Continuation(bytes[i])) {
            return 0;
        }
        decoded = withUtf8Continuation(decoded, bytes[i]);
    }
    if (decoded < utf8Shortest[continuations] || decoded > highestCodePoint ||
        (decoded >= firstSurrogate && decoded <= lastSurrogate)) {
        return 0;
    }
    code = decoded;
    return length;
}

// Writes the bytes of a code point into out, which has room for longestUtf8Character; returns
// how many, 0 for a surrogate or a code above U+10FFFF, which no character has.
inline size_t encodeUtf8(char32_t code, char* out) {
    if (code > highestCodePoint || (code >= firstSurrogate && code <= lastSurrogate)) {
        return 0;
    }
    int continuations = 0;
    while (continuations < mostUtf8Continuations && code >= utf8Shortest[continuations + 1]) {
        ++continuations;
    }
    if (continuations == 0) {
        out[0] = static_cast<char>(code);
        return 1;
    }
    out[0] = static_cast<char>(utf8Leads[continuations] |
                               (code >> (utf8ContinuationBits * continuations)));
    for (int i = 1; i <= continuations; ++i) {
        char32_t bits = code >> (utf8ContinuationBits * (continuations - i));
        out[i] = static_cast<char>(utf8ContinuationTag | (bits & utf8ContinuationPayload));
    }
    return static_cast<size_t>(continuations) + 1;
}
