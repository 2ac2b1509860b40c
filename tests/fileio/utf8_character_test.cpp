#include "utf8_character.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A character is its shortest form of a code point that is one; everything else begins none,
// whatever follows it.
TEST(Utf8Character, DecodesOnlyTheShortestFormOfACodePoint) {
    struct Case {
        const char* what;
        std::string bytes;
        size_t available; // of bytes, when fewer than all
        size_t length;    // 0: no character
        char32_t code;
    };
    const Case cases[] = {
        {"ASCII", "A!", 0, 1, 'A'},
        {"NUL", std::string(1, '\0'), 0, 1, 0},
        {"DEL, the last of one byte", "\x7f", 0, 1, 0x7F},
        {"the first of two bytes", "\xc2\x80", 0, 2, 0x80},
        {"e acute, then more", "\xc3\xa9z", 0, 2, 0xE9},
        {"the last of two bytes", "\xdf\xbf", 0, 2, 0x7FF},
        {"the first of three bytes", "\xe0\xa0\x80", 0, 3, 0x800},
        {"a braille cell", "\xe2\xa3\xbf", 0, 3, 0x28FF},
        {"just below the surrogates", "\xed\x9f\xbf", 0, 3, 0xD7FF},
        {"just above the surrogates", "\xee\x80\x80", 0, 3, 0xE000},
        {"the last of three bytes", "\xef\xbf\xbf", 0, 3, 0xFFFF},
        {"the first of four bytes", "\xf0\x90\x80\x80", 0, 4, 0x10000},
        {"the highest code point", "\xf4\x8f\xbf\xbf", 0, 4, 0x10FFFF},
        {"a stray continuation", "\x80", 0, 0, 0},
        {"the last continuation", "\xbf\x80", 0, 0, 0},
        {"an overlong slash", "\xc0\xaf", 0, 0, 0},
        {"an overlong of two bytes", "\xc1\xbf", 0, 0, 0},
        {"an overlong of three bytes", "\xe0\x9f\xbf", 0, 0, 0},
        {"an overlong of four bytes", "\xf0\x8f\xbf\xbf", 0, 0, 0},
        {"the first surrogate", "\xed\xa0\x80", 0, 0, 0},
        {"the last surrogate", "\xed\xbf\xbf", 0, 0, 0},
        {"above the highest code point", "\xf4\x90\x80\x80", 0, 0, 0},
        {"a lead of five bytes", "\xf8\x88\x80\x80\x80", 0, 0, 0},
        {"the byte 0xFF", "\xff", 0, 0, 0},
        {"a letter after the lead",
         "\xc3"
         "A",
         0, 0, 0},
        {"a NUL inside", std::string("\xe2\x82\0", 3), 0, 0, 0},
        {"cut after its lead", "\xe2", 0, 0, 0},
        {"cut by what is available", "\xe2\x82\xac", 2, 0, 0},
        {"four bytes cut to three", "\xf0\x9f\x98\x80", 3, 0, 0},
    };
    for (const Case& c : cases) {
        size_t available = c.available != 0 ? c.available : c.bytes.size();
        char32_t code = 0x2A; // left as it is when no character begins there
        size_t length =
            decodeUtf8(reinterpret_cast<const unsigned char*>(c.bytes.data()), available, code);
        EXPECT_EQ(length, c.length) << c.what;
        EXPECT_EQ(code, c.length != 0 ? c.code : 0x2A) << c.what;
    }
    char32_t code = 0;
    EXPECT_EQ(decodeUtf8(reinterpret_cast<const unsigned char*>("A"), 0, code), 0u)
        << "nothing available";
}

// Every code point that has a character encodes to it and decodes back, in as many bytes as its
// range gives; surrogates and codes above U+10FFFF encode to nothing.
TEST(Utf8Character, EveryCodePointRoundTrips) {
    for (char32_t code = 0; code <= highestCodePoint + 2; ++code) {
        char bytes[longestUtf8Character] = {};
        size_t written = encodeUtf8(code, bytes);
        bool none = code > highestCodePoint || (code >= firstSurrogate && code <= lastSurrogate);
        if (none) {
            ASSERT_EQ(written, 0u) << std::hex << uint32_t{code};
            continue;
        }
        size_t expected = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
        ASSERT_EQ(written, expected) << std::hex << uint32_t{code};
        char32_t decoded = 0;
        ASSERT_EQ(decodeUtf8(reinterpret_cast<const unsigned char*>(bytes), written, decoded),
                  written)
            << std::hex << uint32_t{code};
        ASSERT_EQ(decoded, code);
    }
}

} // namespace
