#include "line_reader.h"
#include "memory_input.h"
#include "standard_input.h"

#include <gtest/gtest.h>

#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

std::string line() {
    char field[64];
    return readBoundedLine(field, sizeof field) ? field : "<end>";
}

void put(int fd, const std::string& bytes) {
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

// From memory: one stream, so the line end a line read leaves behind is the next key, and bytes
// handed back come first, in order.
TEST(StandardInput, FromMemoryKeysAreTheNextBytesOfTheLines) {
    MemoryInput in("12 34\nab");
    EXPECT_EQ(nextLineByte(), '1');
    EXPECT_EQ(nextLineByte(), '2');
    EXPECT_EQ(nextLineByte(), ' ');
    handBackLineByte(' ');
    EXPECT_EQ(nextKeyByte(0), ' ');
    EXPECT_EQ(line(), "34");
    EXPECT_EQ(nextKeyByte(0), 'a');
    handBackKeyBytes("xy", 2);
    EXPECT_EQ(nextKeyByte(0), 'x');
    EXPECT_EQ(line(), "yb");
    EXPECT_TRUE(keyByteWaits(0)) << "the end waits";
    EXPECT_EQ(nextKeyByte(-1), inputEnd);
    EXPECT_EQ(line(), "<end>");
}

// An open pipe that has nothing more to give, its one byte already read ahead by a line read:
// the key wait sees it and takes it, and after it waits no longer than asked.
TEST(StandardInput, AnIdlePipeGivesTheByteReadAhead) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    DescriptorInput in(ends[0]);
    put(ends[1], "1\nk");
    EXPECT_EQ(line(), "1");
    EXPECT_TRUE(keyByteWaits(0));
    EXPECT_EQ(nextKeyByte(-1), 'k');
    EXPECT_FALSE(keyByteWaits(5));
    EXPECT_EQ(nextKeyByte(5), inputNone);
    close(ends[1]);
    EXPECT_EQ(nextKeyByte(-1), inputEnd);
    close(ends[0]);
}

// On a terminal the rest of a typed line is the line input's: a key read takes what is typed
// after it, and what the keys leave goes to the line input behind that rest.
TEST(StandardInput, OnATerminalTheRestOfALineIsNoKey) {
    int master = -1;
    int slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    DescriptorInput in(slave);
    put(master, "1 2\n");
    EXPECT_EQ(nextLineByte(), '1');
    EXPECT_EQ(nextKeyByte(50), inputNone) << "the rest of the line is no key";
    struct termios modes {};
    ASSERT_EQ(tcgetattr(slave, &modes), 0);
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    ASSERT_EQ(tcsetattr(slave, TCSANOW, &modes), 0);
    put(master, "kz");
    EXPECT_EQ(nextKeyByte(1000), 'k');
    EXPECT_EQ(line(), " 2");
    EXPECT_EQ(nextLineByte(), 'z');
    close(master);
    close(slave);
}

} // namespace
