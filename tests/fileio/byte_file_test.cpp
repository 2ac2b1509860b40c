#include "byte_file.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

TEST(ByteFile, OpensOnlyWhatExistsAndNeverWaits) {
    TempDir dir;
    ByteFile file;
    EXPECT_FALSE(openByteFile(file, dir.file("missing").c_str(), ByteFileAccess::readWrite));
    EXPECT_EQ(file.error, ENOENT);
    EXPECT_STREQ(byteFileReason(file), "No such file or directory");
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing"))) << "never created";

    // A FIFO with no writer: a blocking open for reading would wait here for ever.
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0644), 0);
    ASSERT_TRUE(openByteFile(file, dir.file("fifo").c_str(), ByteFileAccess::readOnly));
    ByteFileInfo info{};
    ASSERT_TRUE(statByteFile(file, info));
    EXPECT_FALSE(info.regular);
    uint8_t byte = 0;
    EXPECT_FALSE(readSpan(file, 0, &byte, 1)) << "no positioned read of a FIFO";
    closeByteFile(file);
}

TEST(ByteFile, ReadsAndWritesSpansInPlace) {
    TempDir dir;
    std::string path = dir.file("f");
    writeFileBytes(path, {0, 1, 2, 3, 4, 5});
    ByteFile file;
    ASSERT_TRUE(openByteFile(file, path.c_str(), ByteFileAccess::readWrite));
    ByteFileInfo info{};
    ASSERT_TRUE(statByteFile(file, info));
    EXPECT_TRUE(info.regular);
    EXPECT_EQ(info.length, 6);
    uint8_t span[3] = {};
    ASSERT_TRUE(readSpan(file, 2, span, sizeof span));
    EXPECT_EQ(span[0], 2);
    EXPECT_EQ(span[2], 4);
    uint8_t changed[2] = {9, 8};
    ASSERT_TRUE(writeSpan(file, 4, changed, sizeof changed));
    EXPECT_FALSE(readSpan(file, 5, span, 2)) << "the file ends first";
    EXPECT_EQ(file.error, 0);
    EXPECT_STREQ(byteFileReason(file), "the file ends before the bytes to read");
    EXPECT_TRUE(syncAndCloseByteFile(file));
    EXPECT_EQ(readFileBytes(path), (std::vector<uint8_t>{0, 1, 2, 3, 9, 8}));

    chmod(path.c_str(), 0444);
    ByteFile readOnly;
    ASSERT_TRUE(openByteFile(readOnly, path.c_str(), ByteFileAccess::readOnly));
    ASSERT_TRUE(statByteFile(readOnly, info));
    EXPECT_FALSE(info.writableMode);
    EXPECT_FALSE(writeSpan(readOnly, 0, changed, 1));
    EXPECT_EQ(readOnly.error, EBADF);
    closeByteFile(readOnly);
}
