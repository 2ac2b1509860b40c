// The launcher's command line and game search, in-process.

#include "game_process.h"
#include "launch_command.h"
#include "launcher_state.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Folders = std::vector<std::string>;

void makeFile(const std::string& path, std::filesystem::perms mode) {
    writeFileBytes(path, {'#', '!', '/', 'b', 'i', 'n', '/', 's', 'h', '\n'});
    std::filesystem::permissions(path, mode);
}

} // namespace

TEST(LaunchCommand, BuiltAsTheGameLineAndNeverBeyondItsBuffer) {
    std::strcpy(warpText, "2 5");
    std::strcpy(skillText, "4");
    struct {
        char line[launchCommandSize];
        char guard[32];
    } buffer;
    std::memset(buffer.guard, 0x5A, sizeof buffer.guard);

    buildLaunchCommand(buffer.line, "MYLEVEL.WAD");
    EXPECT_STREQ(buffer.line, "echo KRVX | doom -file MYLEVEL.WAD -warp 2 5 -skill 4");

    std::string longest(79, 'n');
    buildLaunchCommand(buffer.line, longest.c_str());
    EXPECT_EQ(std::strlen(buffer.line), longestLaunchCommand);

    std::string tooLong(300, 'x');
    buildLaunchCommand(buffer.line, tooLong.c_str());
    EXPECT_EQ(std::strlen(buffer.line), launchCommandSize - 1);
    EXPECT_EQ(std::string(buffer.line, 23), "echo KRVX | doom -file ");
    for (char c : buffer.guard) {
        ASSERT_EQ(c, 0x5A) << "written beyond the buffer";
    }
    EXPECT_EQ(runCommandLine(buffer.line, tooLong.c_str()), -1);
    std::strcpy(warpText, "1 1");
    std::strcpy(skillText, "3");
}

TEST(GameSearch, CurrentFolderThenPathThenUsrGames) {
    struct Case {
        const char* path;
        Folders folders;
    } cases[] = {
        {nullptr, {".", "/usr/games"}},
        {"/usr/bin:/bin", {".", "/usr/bin", "/bin", "/usr/games"}},
        {"", {".", ".", "/usr/games"}},
        {"/a::rel/b:", {".", "/a", ".", "rel/b", ".", "/usr/games"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gameSearchFolders(c.path), c.folders) << (c.path ? c.path : "no PATH");
    }
}

TEST(GameSearch, TakesTheFirstExecutableFile) {
    TempDir folder, notExecutable, first, second;
    std::filesystem::create_directory(folder.file("doom"));
    makeFile(notExecutable.file("doom"), std::filesystem::perms(0644));
    makeFile(first.file("doom"), std::filesystem::perms(0755));
    makeFile(second.file("doom"), std::filesystem::perms(0700));

    EXPECT_EQ(
        findProgram("doom", {folder.path(), notExecutable.path(), first.path(), second.path()}),
        first.file("doom"));
    EXPECT_EQ(findProgram("doom", {second.path(), first.path()}), second.file("doom"));
    EXPECT_EQ(findProgram("doom", {folder.path(), notExecutable.path()}), "");
    EXPECT_EQ(findProgram("doom", {}), "");
}

TEST(GameSearch, NothingFoundIsReportedAndStartsNothing) {
    TempDir empty;
    const char* const arguments[] = {"doom", "-file", "x.wad", nullptr};
    testing::internal::CaptureStderr();
    int16_t result = runGame(arguments, "KRVX\n", {empty.path()});
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Can't find doom in the current directory, along PATH or in /usr/games\n");
    EXPECT_EQ(result, -1);
}
