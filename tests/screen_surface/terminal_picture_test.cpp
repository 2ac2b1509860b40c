// The picture in the terminal itself (a tmux pane, no display): braille dots, one per frame
// buffer pixel, on the alternate screen while the program waits; the text screen as it was
// afterwards, also when the program is interrupted.

#include "temp_dir.h"
#include "tmux_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr char32_t blankBraille = 0x2800;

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

bool isBraille(char32_t c) {
    return c >= 0x2800 && c <= 0x28FF;
}

class TerminalPicture : public ::testing::Test {
  protected:
    void SetUp() override {
        if (findTool("tmux").empty()) {
            GTEST_SKIP() << "tmux is not installed";
        }
    }

    // The probe prints a line, shows the test picture and waits for a key, then goes back to
    // text; the shell around it records the terminal's modes before and after.
    void start(int columns, int rows, const std::string& afterKey = "mode:-1 surface") {
        std::string script = "trap true INT; stty -g > " + shellQuoted(dir.file("before")) +
                             "; env -u DISPLAY -u WAYLAND_DISPLAY " + shellQuoted(SCREEN_PROBE) +
                             " say:before-text mode:-2 picture key " + afterKey +
                             "; echo status=$?; stty -g > " + shellQuoted(dir.file("after")) +
                             "; echo after-text; exec sleep 60";
        ASSERT_TRUE(pane.start(script, columns, rows));
        ASSERT_TRUE(pane.waitForKeyMode());
        ASSERT_TRUE(waitUntil([&] { return pane.format("#{alternate_on}") == "1"; }));
        ASSERT_TRUE(waitUntil([&] { return bottomRightIsBraille(rows); })) << pane.capture();
    }

    // The picture is drawn in one go, so its last cell shows it is all there.
    bool bottomRightIsBraille(int rows) {
        std::vector<std::vector<char32_t>> cells = pictureRows();
        return cells.size() == static_cast<size_t>(rows) && !cells.back().empty() &&
               isBraille(cells.back().back());
    }

    std::vector<std::vector<char32_t>> pictureRows() {
        std::vector<std::vector<char32_t>> rows;
        for (const std::string& line : splitLines(pane.capture())) {
            rows.push_back(decodeUtf8(line));
        }
        return rows;
    }

    // Every cell braille; at one dot per pixel the one-pixel frame around the picture shows in
    // the edge cells while the inside of the top half (filled blue, no dots) stays blank.
    void expectPicture(int columns, int rows, bool dotPerPixel = true) {
        std::vector<std::vector<char32_t>> cells = pictureRows();
        ASSERT_EQ(cells.size(), static_cast<size_t>(rows)) << pane.capture();
        for (const auto& row : cells) {
            ASSERT_EQ(row.size(), static_cast<size_t>(columns)) << pane.capture();
            for (char32_t c : row) {
                ASSERT_TRUE(isBraille(c)) << pane.capture();
            }
        }
        if (!dotPerPixel) {
            return;
        }
        for (int x = 0; x < columns; ++x) {
            EXPECT_NE(cells.front()[static_cast<size_t>(x)], blankBraille) << "top edge " << x;
            EXPECT_NE(cells.back()[static_cast<size_t>(x)], blankBraille) << "bottom edge " << x;
        }
        for (size_t y = 1; y + 1 < cells.size(); ++y) {
            EXPECT_NE(cells[y].front(), blankBraille) << "left edge " << y;
            EXPECT_NE(cells[y].back(), blankBraille) << "right edge " << y;
        }
        EXPECT_EQ(cells[static_cast<size_t>(rows / 4)][static_cast<size_t>(columns / 2)],
                  blankBraille);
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
                         ::testing::Values(std::pair{80, 24}, std::pair{101, 31}));

TEST_F(TerminalPicture, ResizedTerminalGetsThePictureDrawnAgain) {
    start(80, 24);
    pane.resize(60, 20);
    ASSERT_TRUE(waitUntil([&] {
        std::vector<std::vector<char32_t>> cells = pictureRows();
        return cells.size() == 20 && cells.back().size() == 60 && isBraille(cells.back()[59]);
    })) << pane.capture();
    // Scaled down to the smaller terminal; one-pixel lines may fall between dots now.
    expectPicture(60, 20, false);
    pane.sendKeys("x", true);
    expectTextBack("0");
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
