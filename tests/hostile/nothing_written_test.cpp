// Every program run on real-looking files in a folder of its own: the folder afterwards holds the
// same files with the same bytes, except exactly the bytes the program announced it writes.
#include "exe_image.h"
#include "guarded_run.h"
#include "program_folder.h"
#include "run_program.h"
#include "temp_dir.h"
#include "wad_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using Snapshot = std::map<std::string, Bytes>;

Snapshot snapshot(const std::string& folder) {
    Snapshot files;
    for (const std::string& name : listFolder(folder)) {
        files[name] = readFileBytes(folder + "/" + name);
    }
    return files;
}

std::vector<std::string> listNames(const Snapshot& files) {
    std::vector<std::string> names;
    for (const auto& entry : files) {
        names.push_back(entry.first);
    }
    return names;
}

// The offsets of the named file that changed; every other file must be untouched and no file
// may have appeared or gone.
std::vector<size_t> changedOffsets(const Snapshot& before, const Snapshot& after,
                                   const std::string& edited) {
    EXPECT_EQ(listNames(before), listNames(after));
    std::vector<size_t> offsets;
    for (const auto& [name, bytes] : before) {
        auto found = after.find(name);
        if (found == after.end()) {
            continue;
        }
        EXPECT_EQ(found->second.size(), bytes.size()) << name << " changed its length";
        if (name != edited) {
            EXPECT_TRUE(found->second == bytes) << name << " was written";
        } else if (found->second.size() == bytes.size()) {
            offsets = differingOffsets(bytes, found->second);
        }
    }
    return offsets;
}

Bytes sampleWad() {
    Bytes things = encodeThings({{0, 0, 0, 1, 7}, {32, 32, 0, 3004, 4}});
    Bytes lines = encodeLinedefs({{0, 1, 1, 11, 0, 0, -1}, {1, 2, 0x20, 0, 0, 0, -1}});
    Bytes vertexes = encodeVertexes({{0, 0}, {64, 0}, {64, 64}});
    return WadWriter()
        .map("E1M1", things, lines, vertexes)
        .map("E2M2", things, lines, vertexes)
        .bytes();
}

struct Folder : ProgramFolder {
    Folder() { writeFileBytes(dir.file("MAPS.WAD"), sampleWad()); }
    void addExe(const KnownExe& exe) {
        writeFileBytes(dir.file("DOOM.EXE"), makeExeImage(exe, 9, 6, 4));
    }
};

} // namespace

TEST(NothingWritten, ReadersLeaveEveryFileAsItWas) {
    Folder folder;
    folder.addExe(exe16beta);
    struct Case {
        const char* program;
        std::vector<std::string> args;
        const char* input;
        int status;
    } cases[] = {
        {"levplot", {"MAPS.WAD"}, "1 1\n\n2 2\n\n4 4\n1 9\nx\n0\n", 0},
        {"levplot", {"MAPS.WAD"}, "", 0},
        {"lvljump", {"-4", "MAPS.WAD"}, "", 0},
        {"cheatcfg", {}, "1\x35\nQ", 0},
        {"cheatcfg", {}, "E", 0},
        {"fix16b", {}, "n\n", 1},
    };
    for (const Case& c : cases) {
        Snapshot before = snapshot(folder.dir.path());
        ProgramResult result = folder.run(c.program, c.args, c.input);
        EXPECT_EQ(result.status, c.status) << c.program << ": " << result.err;
        EXPECT_TRUE(changedOffsets(before, snapshot(folder.dir.path()), "").empty()) << c.program;
    }
}

TEST(NothingWritten, EditorsChangeExactlyTheBytesTheyAnnounce) {
    struct Case {
        const char* program;
        KnownExe exe;
        const char* input;
        std::vector<size_t> changed;
    } cases[] = {
        {"cheatcfg", exe12, "18\nE", {size_t(exe12.weaponPosition)}},
        {"cheatcfg",
         exe15beta,
         "20\n31\nE",
         {size_t(exe15beta.nightmarePosition), size_t(exe15beta.keyPosition)}},
        {"cheatcfg", exe16beta, "15\n19\n20\n26\nE", {}},
        {"fix16b", exe16beta, "y\n", {size_t(exe16beta.weaponPosition)}},
        {"fix15b", exe15beta, "Y\n", {size_t(exe15beta.weaponPosition)}},
        {"fix16b", exe15beta, "y\n", {}},
        {"fix15b", exe16beta, "y\n", {}},
    };
    for (const Case& c : cases) {
        Folder folder;
        folder.addExe(c.exe);
        Snapshot before = snapshot(folder.dir.path());
        ProgramResult result = folder.run(c.program, {}, c.input);
        std::vector<size_t> changed =
            changedOffsets(before, snapshot(folder.dir.path()), "DOOM.EXE");
        std::vector<size_t> expected = c.changed;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(changed, expected) << c.program << " on " << c.exe.name << ": " << result.out;
        EXPECT_EQ(result.status, expected.empty() && c.program[0] == 'f' ? 1 : 0) << c.program;
    }
}

TEST(NothingWritten, MissingOrReadOnlyExecutableIsRefusedUnchanged) {
    struct Case {
        const char* program;
        const char* input;
        const char* message; // on stdout for the patchers, stderr for the editor
    } cases[] = {
        {"cheatcfg", "18\nE", "Can't open DOOM.EXE\n"},
        {"fix16b", "y\n", "Can't open DOOM.EXE for READ and WRITE!\n"},
        {"fix15b", "y\n", "Can't open DOOM.EXE for READ and WRITE!\n"},
    };
    for (const Case& c : cases) {
        Folder missing;
        ProgramResult result = missing.run(c.program, {}, c.input);
        EXPECT_EQ(result.status, 1) << c.program;
        EXPECT_NE((result.out + result.err).find(c.message), std::string::npos) << c.program;
        EXPECT_FALSE(std::filesystem::exists(missing.dir.file("DOOM.EXE")))
            << c.program << " created it";
    }
    for (const Case& c : cases) {
        Folder folder;
        folder.addExe(std::string(c.program) == "fix15b" ? exe15beta : exe16beta);
        makeReadOnlyForAll(folder.dir.path(), folder.dir.file("DOOM.EXE"));
        Snapshot before = snapshot(folder.dir.path());
        RunOptions options;
        options.workingDirectory = folder.dir.path();
        options.standardInput = c.input;
        std::string skip;
        ProgramResult result = runUnprivileged(builtProgram(c.program), {}, options, skip);
        if (!skip.empty()) {
            GTEST_SKIP() << skip;
        }
        EXPECT_EQ(result.status, 1) << c.program << ": " << result.out << result.err;
        EXPECT_TRUE(changedOffsets(before, snapshot(folder.dir.path()), "DOOM.EXE").empty())
            << c.program;
    }
}
