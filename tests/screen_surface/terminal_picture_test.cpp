// The picture in the terminal itself (a tmux pane, no display): braille dots, one per frame
// buffer pixel, on the alternate screen while the program waits; the text screen as it was
// afterwards, also when the program is interrupted.

#include "temp_dir.h"
#include "tmux_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<char32_t> decodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        char32_t code = more == 0 ? lead : lead & (0x3Fu >> more);
        for (int k = 1; k <= more && i + static_cast<size_t>(k) < text.size(); ++k) {
            code =
                code << 6 | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3F);
        }
        out.push_back(code);
        i += static_cast<size_t>(more) + 1;
    }
    return out;
}

// The green frame's corner cell: the right dot column and the bottom dot row.
constexpr char32_t bottomRightCorner = 0x28F8;

bool isBraille(char32_t c) {
    return c >= 0x2800 && c <= 0x28FF;
}

// The cell a test looks at: column and row counted from the bottom right corner when negative.
struct CellCheck {
    int column;
    int row;
    char32_t expected;
    const char* what;
};

class TerminalPicture : public ::testing::Test {
  protected:
    void SetUp() override {
        if (findTool("tmux").empty()) {
            GTEST_SKIP() << "tmux is not installed";
        }
    }

    // The probe prints a line, shows the test picture (which it also hands the screen as its
    // redraw step) and waits for a key, then goes back to text; the shell around it records the
    // terminal's modes before and after.
    void start(int columns, int rows, const std::string& afterKey = "mode:-1 surface") {
        std::string script = "trap true INT; stty -g > " + shellQuoted(dir.file("before")) +
                             "; env -u DISPLAY -u WAYLAND_DISPLAY " + shellQuoted(SCREEN_PROBE) +
                             " say:before-text mode:-2 picture redraw key " + afterKey +
                             "; echo status=$?; stty -g > " + shellQuoted(dir.file("after")) +
                             "; echo after-text; exec sleep 60";
        ASSERT_TRUE(pane.start(script, columns, rows));
        ASSERT_TRUE(pane.waitForKeyMode());
        ASSERT_TRUE(waitUntil([&] { return pane.format("#{alternate_on}") == "1"; }));
        ASSERT_TRUE(waitUntil([&] { return pictureShown(columns, rows); })) << pane.capture();
    }

    // The picture is drawn in one go, so its last cell shows it is all there: the frame's
    // corner there is drawn for this size (an older picture cut off by the terminal has none).
    bool pictureShown(int columns, int rows) {
        std::vector<std::vector<char32_t>> cells = pictureRows();
        return cells.size() == static_cast<size_t>(rows) &&
               cells.back().size() == static_cast<size_t>(columns) &&
               cells.back().back() == bottomRightCorner;
    }

    std::vector<std::vector<char32_t>> pictureRows() {
        std::vector<std::vector<char32_t>> rows;
        for (const std::string& line : splitLines(pane.capture())) {
            std::vector<char32_t> cells = decodeUtf8(line);
            rows.push_back(cells);
        }
        return rows;
    }

    // Every cell braille or blank, one dot per pixel: the green frame one dot wide along the
    // black quarter's edges, the blue half solid, the black quarter blank.
    void expectPicture(int columns, int rows) {
        std::vector<std::vector<char32_t>> cells = pictureRows();
        ASSERT_EQ(cells.size(), static_cast<size_t>(rows)) << pane.capture();
        for (auto& row : cells) {
            row.resize(static_cast<size_t>(columns), U' '); // capture drops trailing blanks
            for (char32_t c : row) {
                ASSERT_TRUE(isBraille(c) || c == U' ') << pane.capture();
            }
        }
        const CellCheck checks[] = {
            {-1, -1, bottomRightCorner, "bottom right corner: right dot column and bottom dot row"},
            {-2, -1, 0x28C0, "bottom edge: the bottom dot row alone"},
            {-1, -2, 0x28B8, "right edge: the right dot column alone"},
            {-2, -2, U' ', "black quarter: a blank"},
            {columns / 2, rows / 4, 0x28FF, "blue half: every dot"},
            {0, 0, 0x28FF, "top left corner inside the blue half"},
        };
        for (const CellCheck& check : checks) {
            size_t x =
                static_cast<size_t>(check.column < 0 ? columns + check.column : check.column);
            size_t y = static_cast<size_t>(check.row < 0 ? rows + check.row : check.row);
            EXPECT_EQ(static_cast<uint32_t>(cells[y][x]), static_cast<uint32_t>(check.expected))
                << check.what << " at " << x << "," << y << "\n"
                << pane.capture();
        }
    }

    // The main screen is back as it was, the cursor shows and the modes are the old ones.
    void expectTextBack(const std::string& status) {
        ASSERT_TRUE(pane.waitForText("after-text")) << pane.capture();
        EXPECT_EQ(pane.format("#{alternate_on}"), "0");
        EXPECT_EQ(pane.format("#{cursor_flag}"), "1");
        std::string text = pane.captureAll();
        EXPECT_NE(text.find("before-text"), std::string::npos) << text;
        EXPECT_NE(text.find("status=" + status), std::string::npos) << text;
        for (char32_t c : decodeUtf8(text)) {
            ASSERT_FALSE(isBraille(c)) << text;
        }
        EXPECT_EQ(fileText(dir.file("after")), fileText(dir.file("before")));
    }

    TempDir dir;
    TmuxSession pane;
};

class TerminalPictureSizes : public TerminalPicture,
                             public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(TerminalPictureSizes, ShowsOneDotPerPixelWhileWaitingThenTheTextScreenComesBack) {
    auto [columns, rows] = GetParam();
    start(columns, rows);
    expectPicture(columns, rows);
    pane.sendKeys("x", true);
    expectTextBack("0");
    std::string size = std::to_string(columns * 2) + "x" + std::to_string(rows * 4);
    EXPECT_NE(pane.captureAll().find("surface=none " + size), std::string::npos)
        << pane.captureAll();
}

INSTANTIATE_TEST_SUITE_P(PaneSizes, TerminalPictureSizes,
                         ::testing::Values(std::pair{80, 24}, std::pair{101, 31}),
                         [](const auto& param) {
                             return std::to_string(param.param.first) + "x" +
                                    std::to_string(param.param.second);
                         });

// Drawn afresh at each new size, smaller and larger again: the frame stays one dot wide. (The
// pane never grows past its first size: tmux then loses the main screen behind the alternate.)
TEST_F(TerminalPicture, ResizedTerminalGetsThePictureDrawnAfreshAtItsSize) {
    start(100, 30);
    for (std::pair<int, int> size : {std::pair{60, 20}, std::pair{80, 24}}) {
        pane.resize(size.first, size.second);
        ASSERT_TRUE(waitUntil([&] { return pictureShown(size.first, size.second); }))
            << pane.capture();
        expectPicture(size.first, size.second);
    }
    pane.sendKeys("x", true);
    expectTextBack("0");
    EXPECT_NE(pane.captureAll().find("surface=none 160x96"), std::string::npos)
        << pane.captureAll();
}

TEST_F(TerminalPicture, ProgramEndingInGraphicsLeavesTheTextScreenAsItWas) {
    start(80, 24, "say:still-in-graphics");
    pane.sendKeys("x", true);
    expectTextBack("0");
}

TEST_F(TerminalPicture, InterruptedProgramLeavesTheTextScreenAsItWas) {
    start(80, 24);
    pane.sendKeys("C-c");
    expectTextBack("130");
}

} // namespace
