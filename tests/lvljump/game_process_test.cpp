// The launcher's command line, game search and main-data search, in-process.

#include "first_map.h"
#include "game_process.h"
#include "launch_command.h"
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
    EXPECT_EQ(runCommandLine(buffer.line, tooLong.c_str(), false), -1);

    // A map number is one warp word, a character shorter.
    std::strcpy(warpText, "07");
    warpNumbering = MapNumbering::mapNumber;
    buildLaunchCommand(buffer.line, "MYLEVEL.WAD");
    EXPECT_STREQ(buffer.line, "echo KRVX | doom -file MYLEVEL.WAD -warp 07 -skill 4");
    std::string longestNumbered(80, 'n');
    buildLaunchCommand(buffer.line, longestNumbered.c_str());
    EXPECT_EQ(std::strlen(buffer.line), longestLaunchCommand);

    std::strcpy(warpText, "1 1");
    warpNumbering = MapNumbering::episodeMission;
    std::strcpy(skillText, "3");
}

TEST(GameSearch, PathThenUsrGamesNeverTheCurrentFolderUnasked) {
    struct Case {
        const char* path;
        Folders folders;
    } cases[] = {
        {nullptr, {"/usr/games"}},
        {"/usr/bin:/bin", {"/usr/bin", "/bin", "/usr/games"}},
        {"", {".", "/usr/games"}},
        {"/a::rel/b:", {"/a", ".", "rel/b", ".", "/usr/games"}},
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
              "Can't find doom along PATH or in /usr/games\n");
    EXPECT_EQ(result, -1);
}

TEST(MainData, FoldersInTheGamesOwnOrder) {
    const Folders system = {"/usr/share/games/doom", "/usr/local/share/games/doom"};
    auto with = [&system](Folders before, const Folders& after) {
        before.insert(before.end(), system.begin(), system.end());
        before.insert(before.end(), after.begin(), after.end());
        return before;
    };
    struct Case {
        const char* dir;
        const char* path;
        const char* home;
        Folders folders;
    } cases[] = {
        {nullptr, nullptr, nullptr, system},
        {"", "", "", system},
        {"/w", nullptr, "/h", with({"/w"}, {"/h/.local/share/games/doom"})},
        {"/w:x", "/a::b:", nullptr, with({"/w:x", "/a", "b"}, {})},
        {nullptr, ":", "/h", with({}, {"/h/.local/share/games/doom"})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mainDataFolders(c.dir, c.path, c.home), c.folders)
            << (c.dir ? c.dir : "-") << " " << (c.path ? c.path : "-");
    }
}

TEST(MainData, FirstFolderHoldingAnyNameThenNamesInOrder) {
    TempDir first, second;
    writeFileBytes(second.file("doom.wad"), {});
    writeFileBytes(second.file("freedoom2.wad"), {});
    constexpr MapNumbering episodes = MapNumbering::episodeMission;
    constexpr MapNumbering numbers = MapNumbering::mapNumber;
    struct Case {
        MapNumbering numbering;
        std::vector<std::string> files;
        std::vector<std::string> folders; // entries that are folders, not files
        std::string found; // in the first folder; empty: second's doom.wad or freedoom2.wad
    } cases[] = {
        {episodes, {"freedoom1.wad", "doom1.wad", "doom.wad"}, {}, "doom.wad"},
        {episodes, {"freedoom1.wad", "doom1.wad"}, {}, "doom1.wad"},
        {episodes, {"freedoom1.wad"}, {}, "freedoom1.wad"},
        {episodes, {"DOOM.WAD"}, {}, "DOOM.WAD"},
        {episodes, {"FreeDoom1.Wad", "doom2.wad", "freedoom2.wad"}, {}, "FreeDoom1.Wad"},
        {episodes, {"doom2.wad", "freedoom2.wad", "doom.wad.bak", "xdoom.wad"}, {}, ""},
        {episodes, {"freedoom1.wad"}, {"doom.wad", "DOOM1.WAD"}, "freedoom1.wad"},
        {episodes, {}, {"freedoom1.wad"}, ""},
        {numbers, {"freedoom2.wad", "tnt.wad", "plutonia.wad", "doom2.wad"}, {}, "doom2.wad"},
        {numbers, {"freedoom2.wad", "tnt.wad", "plutonia.wad"}, {}, "plutonia.wad"},
        {numbers, {"freedoom2.wad", "TNT.WAD"}, {}, "TNT.WAD"},
        {numbers, {"FreeDoom2.Wad", "doom.wad", "freedoom1.wad"}, {}, "FreeDoom2.Wad"},
        {numbers, {"doom.wad", "doom1.wad", "freedoom1.wad", "doom2.wad.bak"}, {}, ""},
        {numbers, {"freedoom2.wad"}, {"doom2.wad"}, "freedoom2.wad"},
    };
    for (const Case& c : cases) {
        for (const std::string& name : listFolder(first.path())) {
            std::filesystem::remove_all(first.file(name));
        }
        for (const std::string& name : c.files) {
            writeFileBytes(first.file(name), {});
        }
        for (const std::string& name : c.folders) {
            std::filesystem::create_directory(first.file(name));
        }
        std::string fallback = second.file(c.numbering == numbers ? "freedoom2.wad" : "doom.wad");
        std::string expected = c.found.empty() ? fallback : first.file(c.found);
        EXPECT_EQ(findMainData({first.path(), second.path()}, c.numbering), expected) << c.found;
    }
    EXPECT_EQ(findMainData({first.file("missing"), second.path()}, episodes),
              second.file("doom.wad"));
    EXPECT_EQ(findMainData({first.file("missing")}, numbers), "");
    EXPECT_EQ(findMainData({}, episodes), "");
}
