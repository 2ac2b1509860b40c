// The viewer's picture in a real terminal (a tmux pane) at each colour depth, on a map of
// straight lines in known colours: every line's cells lit in its colour, one dot thick, on the
// terminal's black, nothing lit off the lines; after a resize the same at the new size.

#include "levplot_runner.h"
#include "run_program.h"
#include "line_map.h"
#include "temp_dir.h"
#include "tmux_session.h"
#include "wad_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// A cell of the pane: its character and the foreground it was written in, as tmux reports it.
struct Cell {
    char32_t character = U' ';
    std::string foreground; // "" for the default
    bool bold = false;
    std::string background; // "" for the default
};

// Applies one SGR parameter list to the pen.
void applySgr(const std::string& parameters, Cell& pen) {
    std::vector<int> codes;
    size_t at = 0;
    while (at <= parameters.size()) {
        size_t end = parameters.find(';', at);
        end = end == std::string::npos ? parameters.size() : end;
        codes.push_back(end > at ? std::stoi(parameters.substr(at, end - at)) : 0);
        at = end + 1;
    }
    for (size_t i = 0; i < codes.size(); ++i) {
        int code = codes[i];
        if (code == 0) {
            pen = Cell{};
        } else if (code == 1) {
            pen.bold = true;
        } else if (code == 22) {
            pen.bold = false;
        } else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) {
            pen.foreground = std::to_string(code);
        } else if (code == 39) {
            pen.foreground.clear();
        } else if (code == 38 && i + 2 < codes.size() && codes[i + 1] == 5) {
            pen.foreground = "38;5;" + std::to_string(codes[i + 2]);
            i += 2;
        } else if (code == 38 && i + 4 < codes.size() && codes[i + 1] == 2) {
            pen.foreground = "38;2;" + std::to_string(codes[i + 2]) + ";" +
                             std::to_string(codes[i + 3]) + ";" + std::to_string(codes[i + 4]);
            i += 4;
        } else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107)) {
            pen.background = std::to_string(code);
        } else if (code == 48) {
            pen.background = parameters; // no picture sets one: shown whole when it does
            i = codes.size();
        } else if (code == 49) {
            pen.background.clear();
        }
    }
}

// The pane's cells from capture-pane -e.
std::vector<std::vector<Cell>> paneCells(const std::string& captured) {
    std::vector<std::vector<Cell>> rows(1);
    Cell pen;
    for (size_t i = 0; i < captured.size();) {
        auto byte = static_cast<unsigned char>(captured[i]);
        if (byte == 0x1b && captured.compare(i, 2, "\x1b[") == 0) {
            size_t end = captured.find('m', i);
            applySgr(captured.substr(i + 2, end - i - 2), pen);
            i = end + 1;
        } else if (byte == '\n') {
            rows.emplace_back();
            ++i;
        } else {
            int more = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
            char32_t code = more == 0 ? byte : byte & (0x3Fu >> more);
            for (int k = 1; k <= more; ++k) {
                code = code << 6 | (static_cast<unsigned char>(captured[i + static_cast<size_t>(k)]) & 0x3F);
            }
            Cell cell = pen;
            cell.character = code;
            rows.back().push_back(cell);
            i += static_cast<size_t>(more) + 1;
        }
    }
    return rows;
}

// The braille dot of pixel (x, y) inside its cell.
char32_t dotOf(int x, int y) {
    static constexpr char32_t dots[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20},
                                            {0x40, 0x80}};
    return dots[y % 4][x % 2];
}

struct Depth {
    const char* id;
    const char* term;
    const char* colourTerm;
    std::map<int, std::pair<std::string, bool>> colours; // PC colour: foreground, bold
};

const Depth depths[] = {
    {"EightColoursXterm", "xterm", nullptr,
     {{1, {"34", false}}, {2, {"32", false}}, {3, {"36", false}}, {4, {"31", false}},
      {5, {"35", false}}, {6, {"33", false}}, {7, {"37", false}}, {8, {"30", true}}}},
    {"EightColoursScreen", "screen", nullptr,
     {{1, {"34", false}}, {2, {"32", false}}, {3, {"36", false}}, {4, {"31", false}},
      {5, {"35", false}}, {6, {"33", false}}, {7, {"37", false}}, {8, {"30", true}}}},
    {"Colours256", "xterm-256color", nullptr,
     {{1, {"38;5;4", false}}, {2, {"38;5;2", false}}, {3, {"38;5;6", false}},
      {4, {"38;5;1", false}}, {5, {"38;5;5", false}}, {6, {"38;5;3", false}},
      {7, {"38;5;7", false}}, {8, {"38;5;8", false}}}},
    {"TrueColour", "xterm-256color", "truecolor",
     {{1, {"38;2;0;0;170", false}}, {2, {"38;2;0;170;0", false}},
      {3, {"38;2;0;170;170", false}}, {4, {"38;2;170;0;0", false}},
      {5, {"38;2;170;0;170", false}}, {6, {"38;2;170;85;0", false}},
      {7, {"38;2;170;170;170", false}}, {8, {"38;2;85;85;85", false}}}},
};

void PrintTo(const Depth& depth, std::ostream* os) {
    *os << depth.id;
}

class TerminalPictureRun : public ::testing::TestWithParam<Depth> {
  protected:
    // Checks every cell of a columns by rows picture of the map, the lines scaled from 160x96.
    void expectLines(int columns, int rows) {
        std::vector<std::vector<Cell>> cells = paneCells(pane.capture(true));
        ASSERT_GE(cells.size(), static_cast<size_t>(rows)) << pane.capture();
        std::map<std::pair<int, int>, std::pair<char32_t, int>> expected; // cell: dots, colour
        int width = columns * 2, height = rows * 4;
        for (const MapLine& mapLine : mapLines) {
            MapLine line = scaledLine(mapLine, width, height);
            for (int y = line.y0; y <= line.y1; ++y) {
                for (int x = line.x0; x <= line.x1; ++x) {
                    auto& cell = expected[{x / 2, y / 4}];
                    cell.first |= dotOf(x, y);
                    cell.second = line.colour;
                }
            }
        }
        const Depth& depth = GetParam();
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const std::vector<Cell>& line = cells[static_cast<size_t>(row)];
                Cell cell = static_cast<size_t>(column) < line.size()
                                ? line[static_cast<size_t>(column)]
                                : Cell{};
                SCOPED_TRACE(testing::Message() << "cell " << column << "," << row);
                EXPECT_TRUE(cell.background == "40" || cell.background.empty()) << cell.background;
                auto want = expected.find({column, row});
                if (want == expected.end()) {
                    ASSERT_EQ(static_cast<uint32_t>(cell.character), uint32_t{' '})
                        << pane.capture();
                    continue;
                }
                ASSERT_EQ(static_cast<uint32_t>(cell.character), 0x2800 + want->second.first)
                    << pane.capture();
                auto [foreground, bold] = depth.colours.at(want->second.second);
                EXPECT_EQ(cell.foreground, foreground) << "colour " << want->second.second;
                EXPECT_EQ(cell.bold, bold) << "colour " << want->second.second;
            }
        }
    }

    // The top line's dots along the first row and the bottom line's along the last: the whole
    // picture is there, drawn for this many rows.
    bool pictureShown(int rows) {
        std::vector<std::string> lines = splitLines(pane.capture());
        return pane.format("#{alternate_on}") == "1" && lines.size() == static_cast<size_t>(rows) &&
               lines.front().find("\u2809") == 0 && lines.back().find("\u28C0") == 0;
    }

    TempDir dir;
    TmuxSession pane;
};

TEST_P(TerminalPictureRun, EachLineInItsColourOneDotThickAlsoAfterAResize) {
    if (findTool("tmux").empty()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    const Depth& depth = GetParam();
    writeFileBytes(dir.file("lines.wad"), linesWad());
    copyLabelFont(dir.path());
    std::string environment = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u COLORTERM TERM=") +
                              depth.term +
                              (depth.colourTerm ? std::string(" COLORTERM=") + depth.colourTerm : "");
    ASSERT_TRUE(pane.start("cd " + shellQuoted(dir.path()) + " && " + environment + " " +
                               shellQuoted(builtProgram("levplot")) + " lines.wad; exec sleep 60",
                           80, 24));
    ASSERT_TRUE(pane.waitForText("(or 0 to Quit)")) << pane.capture();
    pane.sendKeys("1 1", true);
    pane.sendKeys("Enter");
    ASSERT_TRUE(waitUntil([&] { return pictureShown(24); })) << pane.capture();
    expectLines(80, 24);
    EXPECT_EQ(pane.format("#{pane_title}").find("Gi="), std::string::npos)
        << "a query tmux does not pass on becomes its title";
    pane.resize(60, 20);
    ASSERT_TRUE(waitUntil([&] { return pictureShown(20); })) << pane.capture();
    expectLines(60, 20);
    pane.sendKeys(" ", true);
    ASSERT_TRUE(pane.waitForText("Stats for Episode: 1, Level: 1.")) << pane.capture();
}

INSTANTIATE_TEST_SUITE_P(Depths, TerminalPictureRun, ::testing::ValuesIn(depths),
                         [](const ::testing::TestParamInfo<Depth>& depth) {
                             return std::string(depth.param.id);
                         });

} // namespace
