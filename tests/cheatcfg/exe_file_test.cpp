#include "cheat_settings.h"
#include "exe_file.h"
#include "exe_image.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

// The file is opened anew for each step; one that changed length between the steps is
// refused before any byte is written, so no write can extend it.
TEST(ExeFile, AFileThatChangedSinceDetectionIsNotWritten) {
    TempDir dir;
    exePath = dir.file("DOOM.EXE");
    writeFileBytes(exePath, makeExeImage(exe16beta, 9, 6, 4));
    int16_t version = detectExeVersion();
    ASSERT_EQ(version, 2);
    ASSERT_TRUE(readSettings(version).ok);
    EXPECT_EQ(cheatSettings.weaponCount, 9);
    cheatSettings.weaponCount = 8;

    std::filesystem::resize_file(exePath, 1000);
    FileResult written = writeSettings(version);
    EXPECT_FALSE(written.ok);
    EXPECT_STREQ(written.reason, "the file has changed since it was read");
    EXPECT_EQ(std::filesystem::file_size(exePath), 1000u);
    EXPECT_FALSE(readSettings(version).ok);

    std::filesystem::remove(exePath);
    written = writeSettings(version);
    EXPECT_FALSE(written.ok);
    EXPECT_STREQ(written.reason, "No such file or directory");
    EXPECT_FALSE(std::filesystem::exists(exePath)) << "never created";
    exePath = "DOOM.EXE";
}
