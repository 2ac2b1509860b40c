// levplot --png / --svg as a user runs it: the files, their pixels and vectors, the lines printed,
// and every way it can fail without leaving part of a file behind.

#include "levplot_runner.h"
#include "png_file.h"
#include "svg_document.h"
#include "tmux_session.h"
#include "viewer_fixtures.h"

#include "frame_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::string hex(int colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", pcPalette[colour].r, pcPalette[colour].g,
                  pcPalette[colour].b);
    return text;
}

// The synthetic map: a box from (0, 0) to (1000, 750) drawn by its two sides, and a horizontal
// line per flag colour; three of them carry the labels.
struct FlagLine {
    uint16_t flags;
    int colour;
    int16_t special;
};
const FlagLine flagLines[] = {
    {0x0000, 5, 0},  {0x0001, 7, 0},  {0x0002, 6, 11}, {0x0004, 8, 0},
    {0x0008, 6, 0},  {0x0010, 4, 51}, {0x0020, 2, 0},  {0x0040, 3, 0},
    {0x0080, 1, 77}, {0x0081, 1, 0},  {0x0100, 5, 0},
};
constexpr int flagLineCount = sizeof flagLines / sizeof flagLines[0];

int16_t lineY(int i) {
    return static_cast<int16_t>(50 + 60 * i);
}

struct ThingCase {
    ThingRecord thing;
    int colour; // -1: not plotted
};
const ThingCase thingCases[] = {
    {{900, 700, 0, 1, 0x07}, 15},  {{950, 700, 0, 11, 0x04}, 10}, {{900, 20, 0, 3001, 0x07}, 4},
    {{950, 20, 0, 2001, 0x07}, 3}, {{20, 20, 0, 3001, 0x14}, -1}, {{20, 700, 0, 1, 0x01}, -1},
};

Bytes syntheticMap() {
    std::vector<VertexRecord> vertexes = {{0, 0}, {0, 750}, {1000, 0}, {1000, 750}};
    std::vector<LinedefRecord> lines = {{0, 1, 0x01, 0, 0, 0, -1}, {2, 3, 0x01, 0, 0, 0, -1}};
    for (int i = 0; i < flagLineCount; ++i) {
        auto first = static_cast<uint16_t>(vertexes.size());
        vertexes.push_back({100, lineY(i)});
        vertexes.push_back({900, lineY(i)});
        lines.push_back({first, static_cast<uint16_t>(first + 1), flagLines[i].flags,
                         flagLines[i].special, 0, 0, -1});
    }
    std::vector<ThingRecord> things;
    for (const ThingCase& c : thingCases) {
        things.push_back(c.thing);
    }
    return WadWriter()
        .map("E1M1", encodeThings(things), encodeLinedefs(lines), encodeVertexes(vertexes))
        .bytes();
}

// Where a map point of the box falls on a picture of width by height.
int column(double x, int width) {
    return static_cast<int>(std::lround(x * (width - 1) / 1000.0));
}
int row(double y, int height) {
    return static_cast<int>(std::lround((750 - y) * (height - 1) / 750.0));
}

int pixelAt(const FrameBuffer& picture, int x, int y) {
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) {
        return -1;
    }
    return picture.pixels[static_cast<size_t>(y * picture.width + x)];
}

int countIn(const FrameBuffer& picture, int colour, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            count += pixelAt(picture, x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

std::vector<const SvgElement*> elementsOf(const SvgDocument& svg, const std::string& name,
                                          const std::string& className) {
    std::vector<const SvgElement*> found;
    for (const SvgElement& element : svg.elements) {
        auto c = element.inForce.find("class");
        std::string elementClass = c == element.inForce.end() ? "" : c->second;
        if (element.name == name && elementClass == className) {
            found.push_back(&element);
        }
    }
    return found;
}

bool endsWithIend(const std::vector<uint8_t>& bytes) {
    static const uint8_t iend[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    return bytes.size() >= sizeof iend &&
           std::equal(std::begin(iend), std::end(iend), bytes.end() - sizeof iend);
}

} // namespace

// Both kinds of file of one map at the default size: each line, thing and label where the
// drawing rules put it, in its colour, once as pixels and once as vectors.
TEST(MapExport, SyntheticMapAsPixelsAndVectors) {
    ExportFolder folder;
    writeFileBytes(folder.dir.file("t.wad"), syntheticMap());
    ProgramResult result = folder.run({"--png", "out", "--svg", "out", "t.wad"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "E1M1.png 1024x768 13 lines 6 things\n"
                          "E1M1.svg 1024x768 13 lines 6 things\n");
    EXPECT_EQ(listFolder(folder.dir.file("out")),
              (std::vector<std::string>{"E1M1.png", "E1M1.svg"}));

    FrameBuffer png;
    ASSERT_TRUE(readFramePng(folder.dir.file("out/E1M1.png"), png));
    ASSERT_EQ(png.width, 1024);
    ASSERT_EQ(png.height, 768);
    for (int i = 0; i < flagLineCount; ++i) {
        EXPECT_EQ(pixelAt(png, column(300, 1024), row(lineY(i), 768)), flagLines[i].colour)
            << "flags " << flagLines[i].flags;
    }
    EXPECT_EQ(pixelAt(png, 0, 400), 7) << "the box's left side on the first column";
    EXPECT_EQ(pixelAt(png, 1023, 400), 7) << "and its right side on the last";
    for (const ThingCase& c : thingCases) {
        int at = pixelAt(png, column(c.thing.x, 1024), row(c.thing.y, 768));
        EXPECT_EQ(at, c.colour < 0 ? 0 : c.colour) << "thing type " << c.thing.type;
    }
    for (int i : {2, 5, 8}) {
        int x = column(500, 1024);
        int y = row(lineY(i), 768);
        EXPECT_GT(countIn(png, 15, x, y, x + 24, y + 20), 4) << "label of line " << i;
        EXPECT_EQ(countIn(png, 15, x - 24, y - 20, x - 1, y - 1), 0) << "nothing above-left";
    }

    SvgDocument svg;
    ASSERT_TRUE(readSvgDocument(folder.dir.file("out/E1M1.svg"), svg));
    EXPECT_EQ(svg.rootName, "svg");
    EXPECT_EQ(svg.root["width"], "1024");
    EXPECT_EQ(svg.root["height"], "768");
    EXPECT_EQ(numbersIn(svg.root["viewBox"]), (std::vector<double>{0, -750, 1000, 750}));
    EXPECT_EQ(svg.root["preserveAspectRatio"], "none");
    std::vector<const SvgElement*> lines = elementsOf(svg, "path", "");
    ASSERT_EQ(lines.size(), 2u + flagLineCount);
    EXPECT_EQ(pathPoints(lines[0]->attributes.at("d")), (std::vector<double>{0, 0, 0, -750}));
    for (int i = 0; i < flagLineCount; ++i) {
        const SvgElement& line = *lines[2 + static_cast<size_t>(i)];
        EXPECT_EQ(line.inForce.at("stroke"), hex(flagLines[i].colour)) << i;
        EXPECT_EQ(pathPoints(line.attributes.at("d")),
                  (std::vector<double>{100, -lineY(i) + 0.0, 900, -lineY(i) + 0.0}))
            << i;
    }
    std::vector<const SvgElement*> labels = elementsOf(svg, "path", "label");
    ASSERT_EQ(labels.size(), 3u);
    int labelLines[] = {2, 5, 8};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(labels[k]->inForce.at("stroke"), "#ffffff");
        // Its strokes lie right of and below the line's midpoint, within a label's size.
        std::vector<double> ends = pathPoints(labels[k]->attributes.at("d"));
        ASSERT_FALSE(ends.empty());
        for (size_t j = 0; j < ends.size(); j += 2) {
            EXPECT_NEAR(ends[j], 500 + 12, 14) << "label " << k;
            EXPECT_NEAR(ends[j + 1], -lineY(labelLines[k]) + 12, 14) << "label " << k;
        }
    }
    // Each thing a square of one unit about its point.
    std::vector<const SvgElement*> things = elementsOf(svg, "path", "thing");
    ASSERT_EQ(things.size(), 4u);
    size_t t = 0;
    for (const ThingCase& c : thingCases) {
        if (c.colour < 0) {
            continue;
        }
        const SvgElement& thing = *things[t++];
        double left = c.thing.x - 0.5, top = -c.thing.y - 0.5;
        EXPECT_EQ(pathPoints(thing.attributes.at("d")),
                  (std::vector<double>{left, top, left + 1, top, left + 1, top + 1, left, top + 1}))
            << "thing type " << c.thing.type;
        EXPECT_EQ(thing.inForce.at("fill"), hex(c.colour));
        EXPECT_EQ(thing.inForce.at("stroke"), hex(c.colour));
    }
}

// An SVG alone draws no pixels, yet its labels stand where the picture's size puts them: the
// file is the one written beside a PNG, at a size whose labels are larger than the default's.
TEST(MapExport, SvgAloneIsTheSvgWrittenBesideAPng) {
    ExportFolder folder;
    writeFileBytes(folder.dir.file("t.wad"), syntheticMap());
    ProgramResult both =
        folder.run({"--png", "both", "--svg", "both", "--size", "1600x1200", "t.wad"});
    ProgramResult alone = folder.run({"--svg", "alone", "--size", "1600x1200", "t.wad"});
    ASSERT_EQ(both.status, 0) << both.err;
    ASSERT_EQ(alone.status, 0) << alone.err;
    EXPECT_EQ(alone.out, "E1M1.svg 1600x1200 13 lines 6 things\n");
    EXPECT_EQ(listFolder(folder.dir.file("alone")), std::vector<std::string>{"E1M1.svg"});
    std::vector<uint8_t> svg = readFileBytes(folder.dir.file("alone/E1M1.svg"));
    EXPECT_FALSE(svg.empty());
    EXPECT_EQ(svg, readFileBytes(folder.dir.file("both/E1M1.svg")));
}

// Every ExMy with digits and every MAP01..MAP99, in directory order, each name once and drawn
// from its own lumps; other names are no maps.
TEST(MapExport, EveryMapNumberingOnceInDirectoryOrder) {
    ExportFolder folder;
    WadWriter wad;
    const char* markers[] = {"MAP01", "E4M1", "E1M1", "E1M10", "MAP00", "MAP99", "E1M1", "EXM1"};
    int things = 1;
    for (const char* marker : markers) {
        std::vector<ThingRecord> list(static_cast<size_t>(things++), ThingRecord{50, 50, 0, 1, 7});
        wad.map(marker, encodeThings(list), squareLinedefs(), squareVertexes());
    }
    writeFileBytes(folder.dir.file("t.wad"), wad.bytes());
    ProgramResult result = folder.run({"--size", "64x48", "--png", "maps", "t.wad"});
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "MAP01.png 64x48 4 lines 1 things\n"
                          "E4M1.png 64x48 4 lines 2 things\n"
                          "E1M1.png 64x48 4 lines 3 things\n"
                          "MAP99.png 64x48 4 lines 6 things\n");
    EXPECT_EQ(listFolder(folder.dir.file("maps")),
              (std::vector<std::string>{"E1M1.png", "E4M1.png", "MAP01.png", "MAP99.png"}));
}

// A map whose vertexes cannot be read is left out with a message and the status says so; the
// maps around it are written.
TEST(MapExport, AMapWithoutVertexesIsLeftOut) {
    ExportFolder folder;
    Bytes tooMany(65536); // a byte more than the 65535 of one vertex buffer
    writeFileBytes(folder.dir.file("t.wad"),
                   WadWriter()
                       .map("E1M1", onePlayer(), squareLinedefs(), squareVertexes())
                       .map("E1M2", onePlayer(), squareLinedefs(), tooMany)
                       .map("E1M3", onePlayer(), squareLinedefs(), squareVertexes())
                       .bytes());
    ProgramResult result = folder.run({"--png", "out", "--size", "64x48", "t.wad"});
    EXPECT_EQ(result.err, "Can't read the vertexes of E1M2\n");
    EXPECT_EQ(result.out, "E1M1.png 64x48 4 lines 1 things\nE1M3.png 64x48 4 lines 1 things\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(listFolder(folder.dir.file("out")),
              (std::vector<std::string>{"E1M1.png", "E1M3.png"}));
}

// With a terminal for its output the export still writes its lines and nothing else: no
// control sequence, no picture, no change of screen.
TEST(MapExport, OnATerminalOnlyItsLines) {
    if (findTool("script").empty()) {
        GTEST_SKIP() << "script is not installed (package util-linux)";
    }
    ExportFolder folder;
    writeFileBytes(folder.dir.file("t.wad"), squareMaps({"E1M1", "E1M2"}));
    RunOptions options = viewerOptions(folder.dir.path(), "");
    options.env["TERM"] = "xterm";
    std::string command = shellQuoted(builtProgram("levplot")) + " --png out t.wad";
    ProgramResult result = runProgram(findTool("script"), {"-qec", command, "/dev/null"}, options);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "E1M1.png 1024x768 4 lines 1 things\r\n"
                          "E1M2.png 1024x768 4 lines 1 things\r\n");
}

// Each failure is one line on standard error and status 1, prints nothing else and creates
// nothing; the viewer's own command lines are untouched.
TEST(MapExport, FailuresSayWhyAndWriteNothing) {
    ExportFolder folder;
    writeFileBytes(folder.dir.file("t.wad"), squareMaps({"E1M1"}));
    writeFileBytes(folder.dir.file("nomap.wad"), WadWriter().lump("PLAYPAL", Bytes(16)).bytes());
    const std::string badSize = ": give WIDTHxHEIGHT, each from 1 to 8192\n";
    const std::string usage =
        "usage: LEVPLOT --png <folder> [--svg <folder>] [--size WxH] <file.wad>\n";
    struct Case {
        std::vector<std::string> args;
        std::string err; // a prefix where the reason comes from the system
    } cases[] = {
        {{"--png", "out", "--size", "0x0", "t.wad"}, "Bad size 0x0" + badSize},
        {{"--png", "out", "--size", "1024", "t.wad"}, "Bad size 1024" + badSize},
        {{"--size", "8193x10", "--svg", "out", "t.wad"}, "Bad size 8193x10" + badSize},
        {{"--png", "out", "--size", "-4x3", "t.wad"}, "Bad size -4x3" + badSize},
        {{"--png", "out", "--size", "99999999999x1", "t.wad"}, "Bad size 99999999999x1" + badSize},
        {{"--png", "out", "--size", "4x3x2", "t.wad"}, "Bad size 4x3x2" + badSize},
        {{"--png", "out"}, usage},
        {{"--png", "out", "--svg", "t.wad"}, usage},
        {{"--png", "a", "--png", "b", "t.wad"}, usage},
        {{"--png", "out", "--gif", "out", "t.wad"}, usage},
        {{"--png", "out", "t.wad", "t.wad"}, usage},
        {{"--png", "out", "missing.wad"}, "Can't open missing.wad, exiting\n"},
        {{"--png", "out", "nomap.wad"}, "nomap.wad holds no map\n"},
        {{"--svg", "out", "Modern.fon"}, "Modern.fon is not a WAD file\n"},
        {{"--png", "t.wad", "t.wad"}, "Can't write to t.wad: Not a directory\n"},
        {{"--png", "no/out", "t.wad"}, "Can't write to no/out: No such file or directory\n"},
        {{"--svg", "/proc", "t.wad"}, "Can't write /proc/E1M1.svg: "},
        {{"--png"}, "Can't open --png, exiting\n"},
        {{"a", "b"}, "usage: LEVPLOT <file.wad>\n"},
    };
    std::vector<std::string> before = listFolder(folder.dir.path());
    for (const Case& c : cases) {
        ProgramResult result = folder.run(c.args);
        std::string line = c.args[0] + " ... " + c.args.back();
        EXPECT_EQ(result.err.substr(0, c.err.size()), c.err) << line;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << line;
        EXPECT_EQ(result.out, "") << line;
        EXPECT_EQ(result.status, 1) << line;
        EXPECT_EQ(listFolder(folder.dir.path()), before) << line;
    }
}

// A file that cannot be written whole (the file size limit stops it half-way) leaves the old
// file of that name as it was and nothing else; a complete one replaces it.
TEST(MapExport, AFailedWriteKeepsTheOldFile) {
    ExportFolder folder;
    writeFileBytes(folder.dir.file("t.wad"), syntheticMap());
    std::filesystem::create_directory(folder.dir.file("out"));
    writeFileBytes(folder.dir.file("out/E1M1.png"), {'o', 'l', 'd'});
    ProgramResult limited =
        runProgram("/bin/bash",
                   {"-c", "ulimit -f 1; trap '' XFSZ; exec \"$0\" --png out --svg out t.wad",
                    builtProgram("levplot")},
                   viewerOptions(folder.dir.path(), ""));
    EXPECT_EQ(limited.err, "Can't write out/E1M1.png: File too large\n");
    EXPECT_EQ(limited.out, "");
    EXPECT_EQ(limited.status, 1);
    EXPECT_EQ(listFolder(folder.dir.file("out")), std::vector<std::string>{"E1M1.png"});
    EXPECT_EQ(readFileBytes(folder.dir.file("out/E1M1.png")),
              (std::vector<uint8_t>{'o', 'l', 'd'}));

    ProgramResult whole = folder.run({"--png", "out", "t.wad"});
    EXPECT_EQ(whole.status, 0) << whole.err;
    std::vector<uint8_t> written = readFileBytes(folder.dir.file("out/E1M1.png"));
    EXPECT_GT(written.size(), 1024u) << "larger than the limit that stopped the first run";
    EXPECT_TRUE(endsWithIend(written));
    EXPECT_EQ(listFolder(folder.dir.file("out")), std::vector<std::string>{"E1M1.png"});
}

// Whether the file system of the folder makes files with no name (where it does not, the export
// writes under a hidden scratch name instead).
bool takesUnnamedFiles(const std::string& folder) {
    int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (fd < 0) {
        return false;
    }
    close(fd);
    return true;
}

// An export stopped in the middle, and then killed, shows only whole files: every file in the
// folder is a complete picture and no partial file is there under any name (only a hidden
// scratch file where the file system cannot make unnamed ones).
TEST(MapExport, StoppedInTheMiddleLeavesOnlyWholeFiles) {
    ExportFolder folder;
    writeFileBytes(folder.dir.file("t.wad"),
                   squareMaps({"E1M1", "E1M2", "E1M3", "E1M4", "E1M5", "E1M6", "E1M7", "E1M8",
                               "E1M9", "E2M1", "E2M2", "E2M3"}));
    std::string program = builtProgram("levplot");
    std::string out = folder.dir.file("printed");
    std::vector<std::string> args = {program, "--png", "out", "--size", "8192x8192", "t.wad"};
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, folder.dir.path().c_str());
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    auto printedLines = [&] {
        std::vector<uint8_t> text = readFileBytes(out);
        return std::count(text.begin(), text.end(), '\n');
    };
    for (int i = 0; i < 600 && printedLines() < 1; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGSTOP);
    long stoppedAt = printedLines();
    EXPECT_GE(stoppedAt, 1);
    EXPECT_LT(stoppedAt, 12) << "stopped before the end";
    bool unnamed = takesUnnamedFiles(folder.dir.path());
    auto onlyWholeFiles = [&](const char* when) {
        for (const std::string& name : listFolder(folder.dir.file("out"))) {
            if (!unnamed && name[0] == '.') {
                continue;
            }
            EXPECT_EQ(name.size(), 8u) << when << ": " << name;
            EXPECT_TRUE(endsWithIend(readFileBytes(folder.dir.file("out/" + name))))
                << when << ": " << name;
        }
    };
    onlyWholeFiles("stopped");
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    onlyWholeFiles("killed");
    EXPECT_GE(static_cast<long>(listFolder(folder.dir.file("out")).size()), stoppedAt);
}
