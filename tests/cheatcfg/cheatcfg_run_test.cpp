#include "exe_folder.h"
#include "exe_image.h"
#include "guarded_run.h"
#include "run_program.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

const std::string weaponPrompt = "Enter numbers of weapons to get when typing QBZRT: ";
const std::string keyPrompt = "Enter numbers of keys to get when typing QBZRT: ";
const std::string nightmarePrompt =
    "Enter 0 if you don't wan't to cheat in Nightmare mode\nor 1 if you wan't to cheat: ";

// One pass of the menu as the user sees it, with the line end printed after the key.
std::string menu(const std::string& path, const KnownExe& exe, int weapons, int keys,
                 int nightmare) {
    std::string text = "Version of " + path + ": " + exe.name + "\n" + std::string(80, '=');
    text += "1) Max number of weapons to get:                " + std::to_string(weapons) + "\n";
    if (weapons > 8) {
        text += "\tIn DOOM there is maximun of 8 weapons!\n\tI recommend to change this to 8!\n";
    }
    text += "2) Max number of keys to get when typing QBZRT: " + std::to_string(keys) + "\n";
    text += "\tChange this to 0 if you don't want any keys when you use QBZRT.\n"
            "\tYou still gets all weapons and full ammo.\n";
    text += std::string("3) Possible to cheat in Nightmare mode:         ") +
            (nightmare == 4 ? "False" : "True") + "\n";
    text += "Q) To Exit to DOS, and don't save changes.\nE) To Exit to DOS, and save changes.\n";
    return text + "\n";
}

size_t at(int32_t position) {
    return static_cast<size_t>(position);
}

} // namespace

TEST(CheatcfgVersion, RecognisedByExactLengthAlone) {
    struct Case {
        int32_t length;
        const KnownExe* version; // nullptr: no version has this length
    } cases[] = {
        {exe12.length, &exe12},          {exe15beta.length, &exe15beta},
        {exe16beta.length, &exe16beta},  {exe12.length - 1, nullptr},
        {exe12.length + 1, nullptr},     {exe15beta.length - 1, nullptr},
        {exe15beta.length + 1, nullptr}, {exe16beta.length - 1, nullptr},
        {exe16beta.length + 1, nullptr}, {0, nullptr},
    };
    for (const Case& c : cases) {
        // Zeros throughout: the content plays no part in the recognition.
        ExeBytes zeros(static_cast<size_t>(c.length), 0);
        ExeFolder folder(zeros);
        ProgramResult result = folder.run("cheatcfg", "");
        if (c.version != nullptr) {
            EXPECT_EQ(result.status, 0) << c.length;
            EXPECT_EQ(result.out, menu("DOOM.EXE", *c.version, 0, 0, 0));
            EXPECT_EQ(result.err, "");
        } else {
            EXPECT_EQ(result.status, 1) << c.length;
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(result.err, "Unknown version of DOOM.EXE!!\n");
        }
        EXPECT_EQ(readFileBytes(folder.exe), zeros) << "detection and reading change nothing";
    }
}

TEST(CheatcfgVersion, FilesThatCannotBeUsedEndBeforeTheMenu) {
    ExeFolder folder;
    std::filesystem::create_directory(folder.dir.file("folder.exe"));
    ASSERT_EQ(mkfifo(folder.dir.file("fifo.exe").c_str(), 0644), 0);
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{}, "Can't open DOOM.EXE\n"},
        {{"GAME.EXE"}, "Can't open GAME.EXE\n"},
        {{"folder.exe"}, "Unknown version of folder.exe!!\n"},
        {{"fifo.exe"}, "Unknown version of fifo.exe!!\n"},
    };
    for (const Case& c : cases) {
        ProgramResult result = folder.run("cheatcfg", "Q", c.args);
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.status, 1) << c.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.err);
    }
    EXPECT_EQ(listFolder(folder.dir.path()), (std::vector<std::string>{"fifo.exe", "folder.exe"}))
        << "nothing is created";
}

TEST(CheatcfgVersion, OneArgumentNamesTheFileAndIsShownAsTyped) {
    ExeFolder folder(makeExeImage(exe12, 1, 2, 4));
    std::string longFolder = "sub/" + std::string(150, 'd');
    std::filesystem::create_directories(folder.dir.file(longFolder));
    writeFileBytes(folder.dir.file("sub/Game.exe"), makeExeImage(exe15beta, 3, 4, 54));
    writeFileBytes(folder.dir.file(longFolder + "/doom.exe"), makeExeImage(exe16beta, 5, 6, 4));
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    } cases[] = {
        {{}, menu("DOOM.EXE", exe12, 1, 2, 4)},
        {{"sub/Game.exe", "second"}, menu("DOOM.EXE", exe12, 1, 2, 4)},
        {{"sub/Game.exe"}, menu("sub/Game.exe", exe15beta, 3, 4, 54)},
        {{"./sub/../sub/Game.exe"}, menu("./sub/../sub/Game.exe", exe15beta, 3, 4, 54)},
        {{longFolder + "/doom.exe"}, menu(longFolder + "/doom.exe", exe16beta, 5, 6, 4)},
    };
    for (const Case& c : cases) {
        ProgramResult result = folder.run("cheatcfg", "q", c.args);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, c.expected);
    }
}

TEST(CheatcfgMenu, ExactTextWithAndWithoutTheWarning) {
    struct Case {
        uint8_t weapons, keys, nightmare;
        std::string expected;
    } cases[] = {
        {9, 6, 4,
         "Version of DOOM.EXE: 1.6beta\n" + std::string(80, '=') +
             "1) Max number of weapons to get:                9\n"
             "\tIn DOOM there is maximun of 8 weapons!\n"
             "\tI recommend to change this to 8!\n"
             "2) Max number of keys to get when typing QBZRT: 6\n"
             "\tChange this to 0 if you don't want any keys when you use QBZRT.\n"
             "\tYou still gets all weapons and full ammo.\n"
             "3) Possible to cheat in Nightmare mode:         False\n"
             "Q) To Exit to DOS, and don't save changes.\n"
             "E) To Exit to DOS, and save changes.\n"
             "\n"},
        {8, 0, 54,
         "Version of DOOM.EXE: 1.6beta\n" + std::string(80, '=') +
             "1) Max number of weapons to get:                8\n"
             "2) Max number of keys to get when typing QBZRT: 0\n"
             "\tChange this to 0 if you don't want any keys when you use QBZRT.\n"
             "\tYou still gets all weapons and full ammo.\n"
             "3) Possible to cheat in Nightmare mode:         True\n"
             "Q) To Exit to DOS, and don't save changes.\n"
             "E) To Exit to DOS, and save changes.\n"
             "\n"},
    };
    for (const Case& c : cases) {
        ExeFolder folder(makeExeImage(exe16beta, c.weapons, c.keys, c.nightmare));
        ProgramResult result = folder.run("cheatcfg", "Q");
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, c.expected);
        EXPECT_EQ(result.err, "");
    }
}

TEST(CheatcfgMenu, BytesOutsideTheEditedRangesAreShownUnsigned) {
    ExeFolder folder(makeExeImage(exe15beta, 200, 255, 0));
    EXPECT_EQ(folder.run("cheatcfg", "Q").out, menu("DOOM.EXE", exe15beta, 200, 255, 0));
}

TEST(CheatcfgMenu, OnlyTheMenuKeysActOtherKeysRedraw) {
    const ExeBytes original = makeExeImage(exe12, 9, 6, 4);
    const std::string pass = menu("DOOM.EXE", exe12, 9, 6, 4);
    const std::string changed = menu("DOOM.EXE", exe12, 5, 6, 4);
    struct Case {
        std::string keys;
        std::string out;
        bool written;
    } cases[] = {
        {"4\n\x1bx0Q", pass + pass + pass + pass + pass + pass, false},
        {"q", pass, false},
        {"e", pass, false},
        {"15\nq", pass + weaponPrompt + changed, false},
        {"15\nQ", pass + weaponPrompt + changed, false},
        {"15\ne", pass + weaponPrompt + changed + "Updating Number of Weapons\n", true},
        {"15\nE", pass + weaponPrompt + changed + "Updating Number of Weapons\n", true},
        {"15\nqE", pass + weaponPrompt + changed, false},
        {"", pass, false}, // end of input at the key: as after 'Q'
        {"15\n", pass + weaponPrompt + changed, false},
        {"15\n1", pass + weaponPrompt + changed + weaponPrompt + changed, false},
    };
    for (const Case& c : cases) {
        ExeFolder folder(original);
        ProgramResult result = folder.run("cheatcfg", c.keys);
        EXPECT_FALSE(result.timedOut) << c.keys;
        EXPECT_EQ(result.status, 0) << c.keys;
        EXPECT_EQ(result.out, c.out) << c.keys;
        ExeBytes after = readFileBytes(folder.exe);
        EXPECT_EQ(differingOffsets(original, after).size(), c.written ? 1u : 0u) << c.keys;
        EXPECT_EQ(after.size(), original.size());
    }
}

// Each row: the menu key and the typed line, and the byte stored for that setting.
TEST(CheatcfgPrompt, StoresWhatTheTypedNumberGives) {
    struct Case {
        char key;
        std::string line;
        uint8_t stored;
    } cases[] = {
        {'1', "12", 9},
        {'1', "9", 9},
        {'1', "8", 8},
        {'1', "256", 0},
        {'1', "-1", 9},
        {'1', "-65535", 1},
        {'1', "65541", 5},
        {'1', "", 0},
        {'1', "abc", 0},
        {'1', "  7abc", 7},
        {'1', "\t+7", 7},
        {'1', std::string(20, ' ') + "7", 7},
        {'1', std::string(21, ' ') + "7", 0}, // only a line's first 21 characters count
        {'1', "2" + std::string(60, 'q'), 2}, // the rest of a long line is no menu key
        {'2', "7", 6},
        {'2', "262", 6},
        {'2', "256", 0},
        {'2', "5", 5},
        {'3', "0", 4},
        {'3', "", 4},
        {'3', "abc", 4},
        {'3', "65536", 4},
        {'3', "1", 54},
        {'3', "2", 54},
        {'3', "-1", 54},
    };
    // Start values that every edit of the table changes, apart from the rows storing them.
    const uint8_t weapons = 3, keys = 3, nightmare = 200;
    const ExeBytes original = makeExeImage(exe16beta, weapons, keys, nightmare);
    for (const Case& c : cases) {
        ExeFolder folder(original);
        ProgramResult result = folder.run("cheatcfg", std::string(1, c.key) + c.line + "\nE");
        std::string label = std::string(1, c.key) + " '" + c.line + "'";
        int setting = c.key - '1';
        int32_t positions[] = {exe16beta.weaponPosition, exe16beta.keyPosition,
                               exe16beta.nightmarePosition};
        const std::string prompts[] = {weaponPrompt, keyPrompt, nightmarePrompt};
        const char* messages[] = {"Updating Number of Weapons\n", "Updating Number of Keys\n",
                                  "Cheat in Nigthmare mode\n"};
        int shown[] = {weapons, keys, nightmare};
        shown[setting] = c.stored;

        ExeBytes expected = original;
        expected[at(positions[setting])] = c.stored;
        EXPECT_EQ(result.status, 0) << label;
        EXPECT_EQ(result.out,
                  menu("DOOM.EXE", exe16beta, weapons, keys, nightmare) + prompts[setting] +
                      menu("DOOM.EXE", exe16beta, shown[0], shown[1], shown[2]) + messages[setting])
            << label;
        EXPECT_EQ(readFileBytes(folder.exe), expected) << label;
    }
}

TEST(CheatcfgWrite, WritesEachChangedByteAndNothingElse) {
    const ExeBytes original = makeExeImage(exe15beta, 9, 6, 4);
    ExeFolder folder(original);
    ProgramResult result = folder.run("cheatcfg", "18\n20\n31\nE");
    EXPECT_EQ(result.status, 0);
    const std::string tail = "Updating Number of Weapons\nUpdating Number of Keys\n"
                             "Cheat in Nigthmare mode\n";
    ASSERT_GE(result.out.size(), tail.size());
    EXPECT_EQ(result.out.substr(result.out.size() - tail.size()), tail);
    ExeBytes expected = original;
    expected[at(exe15beta.weaponPosition)] = 8;
    expected[at(exe15beta.keyPosition)] = 0;
    expected[at(exe15beta.nightmarePosition)] = 54;
    EXPECT_EQ(readFileBytes(folder.exe), expected);
}

TEST(CheatcfgWrite, AValueChangedBackIsNotWritten) {
    struct Case {
        uint8_t weapons, nightmare;
        std::string keys;
    } cases[] = {
        {9, 4, "15\n19\nE"},
        {9, 4, "31\n30\nE"},
        {9, 54, "31\nE"},
        {0, 7, "18\n10\nE"}, // an untouched byte that is neither 4 nor 54 stays
    };
    for (const Case& c : cases) {
        const ExeBytes original = makeExeImage(exe16beta, c.weapons, 6, c.nightmare);
        ExeFolder folder(original);
        ProgramResult result = folder.run("cheatcfg", c.keys);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out.find("Updating"), std::string::npos) << c.keys;
        EXPECT_EQ(result.out.find("Nigthmare"), std::string::npos) << c.keys;
        EXPECT_EQ(readFileBytes(folder.exe), original) << c.keys;
    }
}

TEST(CheatcfgWrite, AReadOnlyFileIsRefusedAndLeftAsItWas) {
    const ExeBytes original = makeExeImage(exe16beta, 9, 6, 4);
    struct Case {
        std::string keys;
        int status;
        std::string err;
    } cases[] = {
        {"18\nE", 1, "Can't open DOOM.EXE\n"},
        {"15\n19\nE", 0, ""}, // nothing to write: the file is not even opened
    };
    for (const Case& c : cases) {
        ExeFolder folder(original);
        makeReadOnlyForAll(folder.dir.path(), folder.exe);
        std::string skipReason;
        ProgramResult result =
            runUnprivileged(builtProgram("cheatcfg"), {}, folder.options(c.keys), skipReason);
        if (!skipReason.empty()) {
            GTEST_SKIP() << skipReason;
        }
        EXPECT_EQ(result.status, c.status) << c.keys;
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.out.find("Updating"), std::string::npos) << "no write was announced";
        EXPECT_EQ(readFileBytes(folder.exe), original);
    }
}

TEST(CheatcfgWrite, AFailedWriteFollowsItsAnnouncementWithTheError) {
    const ExeBytes original = makeExeImage(exe12, 9, 6, 4);
    ExeFolder folder(original);
    ProgramResult result =
        runWithSmallFileLimit(builtProgram("cheatcfg"), {}, folder.options("18\n20\nE"));
    EXPECT_EQ(result.status, 1);
    const std::string tail = "Updating Number of Weapons\nUpdating Number of Keys\n";
    ASSERT_GE(result.out.size(), tail.size());
    EXPECT_EQ(result.out.substr(result.out.size() - tail.size()), tail)
        << "both announced before the one write";
    EXPECT_EQ(result.err, "Can't write DOOM.EXE: File too large\n");
    EXPECT_EQ(readFileBytes(folder.exe), original);
}
