#include "line_reader.h"
#include "memory_input.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every read of the input, each as the field kept, with at most keep characters.
std::vector<std::string> readAll(const std::string& input, size_t keep) {
    MemoryInput in(input);
    std::vector<std::string> lines;
    std::string field(keep + 1, '#');
    while (readBoundedLine(field.data(), field.size())) {
        lines.push_back(field.c_str());
    }
    return lines;
}

} // namespace

TEST(LineReader, ReadsUpToTheLineEndOrTheLimitKeepingTheStart) {
    const std::string limit(lineReadLimit, 'x');
    struct Case {
        const char* what;
        std::string input;
        size_t keep;
        std::vector<std::string> reads;
    } cases[] = {
        {"lines, an empty one, a last one without a line end",
         "12\n\nlast",
         21,
         {"12", "", "last"}},
        {"the first characters of a long line",
         std::string(30, '9') + "tail\n",
         21,
         {std::string(21, '9')}},
        {"a line of exactly the limit ends with its line end", limit + "\nnext\n", 1, {"x", "n"}},
        {"a longer line goes on in the next read", limit + "yes\n", 1, {"x", "y"}},
        {"zero bytes without a line end, a limit at a time",
         std::string(2 * lineReadLimit + 1, '\0'),
         3,
         {"", "", ""}},
        {"nothing at all", "", 3, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readAll(c.input, c.keep), c.reads) << c.what;
    }
}

TEST(LineReader, TheEndOfInputCanBeReadPast) {
    MemoryInput in("a");
    char field[4];
    EXPECT_TRUE(readBoundedLine(field, sizeof field));
    EXPECT_FALSE(readBoundedLine(field, sizeof field));
    EXPECT_STREQ(field, "");
    in.append("b\n");
    EXPECT_TRUE(readBoundedLine(field, sizeof field)) << "a terminal's next line after Ctrl-D";
    EXPECT_STREQ(field, "b");
}
