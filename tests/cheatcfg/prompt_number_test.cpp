#include "memory_input.h"
#include "prompt_number.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

TEST(PromptNumber, ConvertsLeadingBlanksSignAndDigitsModulo65536) {
    struct Case {
        const char* text;
        int16_t number;
    } cases[] = {
        {"", 0},
        {"x12", 0},
        {"42", 42},
        {" \t 42", 42},
        {"+7", 7},
        {"-7", -7},
        {"-", 0},
        {"--7", 0},
        {"+-7", 0},
        {"- 7", 0},
        {"7 8", 7},
        {"\n5", 0}, // only spaces and tabs are skipped
        {"\r5", 0},
        {"\v5", 0},
        {"0000000000000000000042", 42},
        {"32767", 32767},
        {"32768", -32768},
        {"65535", -1},
        {"65536", 0},
        {"-32768", -32768},
        {"-32769", 32767},
        {"-65537", -1},
        {"99999999999999999999", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parsePromptNumber(c.text), c.number) << '"' << c.text << '"';
    }
}

TEST(PromptNumber, ReadsWholeLinesKeepingTheirStart) {
    std::string input = "12\n" + std::string(30, '9') + "tail\n\nlast";
    MemoryInput in(input);
    char field[promptLineLength + 1];
    const std::string expected[] = {"12", std::string(21, '9'), "", "last"};
    for (const std::string& line : expected) {
        ASSERT_TRUE(readPromptLine(field));
        EXPECT_EQ(std::string(field), line);
    }
    EXPECT_FALSE(readPromptLine(field)) << "end of input";
}
