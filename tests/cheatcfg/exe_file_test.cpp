#include "cheat_settings.h"
#include "exe_file.h"
#include "exe_image.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

struct ReadExe {
    TempDir dir;
    ExeBytes original = makeExeImage(exe16beta, 9, 6, 4);
    int16_t version = -1;

    ReadExe() {
        exePath = dir.file("DOOM.EXE");
        writeFileBytes(exePath, original);
        version = detectExeVersion();
    }
    ~ReadExe() { exePath = "DOOM.EXE"; }
};

} // namespace

// Whatever happened to the file between the read and the write-back, nothing is written to it
// and the other writer's bytes stay.
TEST(ExeFile, AFileChangedSinceItWasReadIsNotWritten) {
    struct Case {
        const char* what;
        std::function<void(ReadExe&)> change;
        FileOutcome outcome;
    } cases[] = {
        {"cut short", [](ReadExe&) { std::filesystem::resize_file(exePath, 1000); },
         FileOutcome::changedSinceRead},
        {"one of the three bytes rewritten",
         [](ReadExe& e) {
             ExeBytes other = e.original;
             other[exe16beta.keyPosition] = 2;
             writeFileBytes(exePath, other);
         },
         FileOutcome::changedSinceRead},
        {"another file of the same length moved over it",
         [](ReadExe& e) {
             std::string other = e.dir.file("OTHER.EXE");
             writeFileBytes(other, e.original);
             std::filesystem::rename(other, exePath);
         },
         FileOutcome::changedSinceRead},
        {"removed", [](ReadExe&) { std::filesystem::remove(exePath); }, FileOutcome::notOpened},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadExe exe;
        ASSERT_EQ(exe.version, 2);
        ASSERT_EQ(readSettings(exe.version).outcome, FileOutcome::done);
        EXPECT_EQ(cheatSettings.asRead[weaponCountSetting], 9);
        cheatSettings.current[weaponCountSetting] = 8;
        c.change(exe);
        ExeBytes changed = readFileBytes(exePath);
        EXPECT_EQ(writeSettings(exe.version).outcome, c.outcome);
        EXPECT_EQ(readFileBytes(exePath), changed);
        EXPECT_EQ(std::filesystem::exists(exePath), c.outcome != FileOutcome::notOpened)
            << "never created";
    }
}
