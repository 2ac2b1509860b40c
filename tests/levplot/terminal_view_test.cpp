// The terminal picture after the mouse moved it, against the off-screen drawing of the same
// view: the viewer runs on a pseudo-terminal of the test's own that reports the mouse as xterm
// does, and the frame it draws at the end of the reports is the frame this process draws of the
// map with the window's zoom and move applied at the points under the pointer. A wrong zoom
// centre, factor or drag distance draws other lines.

#include "braille_picture.h"
#include "drawing_state.h"
#include "in_process_viewer.h"
#include "line_map.h"
#include "lump_locator.h"
#include "map_drawing.h"
#include "pty_child.h"
#include "run_program.h"
#include "screen.h"
#include "sixel_picture.h"
#include "temp_dir.h"
#include "world_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int columns = 80;
constexpr int rows = 24;
constexpr double zoomPerNotch = 1.25;
// The sixel terminal's cells, xterm's default font: its pictures stop at a multiple of six rows
// above the last row.
constexpr int cellWidth = 6;
constexpr int cellHeight = 13;
constexpr int sixelBand = 6;

enum class Picture { braille, sixelCells, sixelPixels };

// One change of the view, at a point of the terminal: a cell from (1, 1), or with pixel
// reports a pixel from (1, 1).
struct Step {
    enum Kind { wheelIn, wheelOut, drag } kind;
    int x, y;
    int toX = 0, toY = 0; // where a drag ends
};

struct ViewCase {
    const char* name;
    Picture picture;
    std::vector<Step> steps;
};

void PrintTo(const ViewCase& c, std::ostream* out) {
    *out << c.name;
}

const ViewCase viewCases[] = {
    {"BrailleThreeNotchesOffCentre",
     Picture::braille,
     {{Step::wheelIn, 13, 6}, {Step::wheelIn, 13, 6}, {Step::wheelIn, 13, 6}}},
    {"BrailleInAtOneCellOutAtAnother",
     Picture::braille,
     {{Step::wheelIn, 70, 20}, {Step::wheelIn, 70, 20}, {Step::wheelOut, 21, 3}}},
    {"BrailleZoomThenDrag",
     Picture::braille,
     {{Step::wheelIn, 40, 12}, {Step::wheelIn, 40, 12}, {Step::drag, 40, 12, 31, 7}}},
    {"SixelsByCellLowOnTheScreen",
     Picture::sixelCells,
     {{Step::wheelIn, 57, 21}, {Step::wheelIn, 57, 21}, {Step::wheelIn, 57, 21}}},
    {"SixelsByCellZoomThenDrag",
     Picture::sixelCells,
     {{Step::wheelIn, 9, 19}, {Step::wheelIn, 9, 19}, {Step::drag, 30, 20, 26, 17}}},
    {"SixelsByPixel",
     Picture::sixelPixels,
     {{Step::wheelIn, 301, 250}, {Step::wheelIn, 301, 250}, {Step::wheelIn, 77, 41}}},
    {"SixelsByPixelZoomThenDrag",
     Picture::sixelPixels,
     {{Step::wheelIn, 123, 201}, {Step::wheelIn, 123, 201}, {Step::drag, 200, 150, 187, 141}}},
};

std::string sgrReport(int button, int x, int y, char final = 'M') {
    return "\x1b[<" + std::to_string(button) + ";" + std::to_string(x) + ";" + std::to_string(y) +
           final;
}

// The reports a terminal sends for the steps: a notch each, a drag as press, motion, release.
std::string reportsFor(const std::vector<Step>& steps) {
    constexpr int wheelUp = 64, wheelDown = 65, leftButton = 0, leftMotion = 32;
    std::string reports;
    for (const Step& step : steps) {
        if (step.kind == Step::drag) {
            reports += sgrReport(leftButton, step.x, step.y) +
                       sgrReport(leftMotion, (step.x + step.toX) / 2, (step.y + step.toY) / 2) +
                       sgrReport(leftMotion, step.toX, step.toY) +
                       sgrReport(leftButton, step.toX, step.toY, 'm');
        } else {
            reports += sgrReport(step.kind == Step::wheelIn ? wheelUp : wheelDown, step.x, step.y);
        }
    }
    return reports;
}

// Where a reported position lies on the picture, in its pixels: a cell's centre (braille cells
// are 2 by 4 dots, the sixel picture's pixels the screen's own), or the pixel itself.
PixelPoint pointOf(Picture picture, int x, int y) {
    switch (picture) {
    case Picture::braille:
        return {(x - 1) * 2 + 0.5, (y - 1) * 4 + 1.5};
    case Picture::sixelCells:
        return {(x - 1) * cellWidth + (cellWidth - 1) / 2.0,
                (y - 1) * cellHeight + (cellHeight - 1) / 2.0};
    case Picture::sixelPixels:
        return {x - 1.0, y - 1.0};
    }
    return {0, 0};
}

// The map drawn off-screen at the picture's size after the steps, encoded as the terminal
// picture is.
std::string offscreenFrame(const ViewCase& c, int width, int height) {
    InProcessWad wad(linesWad());
    std::string frame;
    captureStdout([&] {
        locateLevelLumps(1, 1);
        if (!loadVertices()) {
            return;
        }
        mapPictureBox = mapBoundingBox();
        openOffscreenPicture(width, height);
        drawMapPicture(); // the first picture sets the window the view zooms into
        for (const Step& step : c.steps) {
            PixelPoint at = pointOf(c.picture, step.x, step.y);
            if (step.kind == Step::drag) {
                PixelPoint to = pointOf(c.picture, step.toX, step.toY);
                moveView(to.x - at.x, to.y - at.y);
            } else {
                zoomView(at.x, at.y, step.kind == Step::wheelIn ? zoomPerNotch : 1 / zoomPerNotch);
            }
        }
        std::fill(frameBuffer().pixels.begin(), frameBuffer().pixels.end(), uint8_t{0});
        resetDrawingState();
        drawMapPicture();
        freeVertices();
        frame = c.picture == Picture::braille ? brailleTerminalPicture(columns, rows)
                                              : encodeSixels(frameBuffer());
    });
    return frame;
}

class TerminalView : public ::testing::TestWithParam<ViewCase> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(prepareInProcessViewer());
        writeFileBytes(dir.file("lines.wad"), linesWad());
        std::filesystem::copy_file(builtShareDir() + "/Modern.fon", dir.file("Modern.fon"));
    }

    // What the viewer writes until it has been quiet a while.
    std::string quiet() {
        size_t from = viewer.out.size();
        auto now = [] { return std::chrono::steady_clock::now(); };
        while (viewer.readSome(now() + std::chrono::milliseconds(300))) {
        }
        return viewer.out.substr(from);
    }

    // Reads until the text has come, answered at once as a terminal does.
    bool readUntil(const std::string& text) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (viewer.out.find(text) == std::string::npos) {
            if (!viewer.readSome(deadline)) {
                return false;
            }
        }
        return true;
    }

    // The last picture in the text, from its cursor home on; empty when none was drawn.
    static std::string lastFrame(const std::string& text) {
        size_t home = text.rfind("\x1b[H");
        return home == std::string::npos ? std::string() : text.substr(home + 3);
    }

    TempDir dir;
    PtyChild viewer;
};

TEST_P(TerminalView, TheZoomedPictureIsTheOffscreenDrawingOfItsView) {
    const ViewCase& c = GetParam();
    bool braille = c.picture == Picture::braille;
    struct winsize size = {rows, columns, 0, 0};
    if (!braille) {
        size.ws_xpixel = columns * cellWidth;
        size.ws_ypixel = rows * cellHeight;
    }
    // 256 colours for the braille, as the off-screen picture is encoded.
    const char* term = braille ? "xterm-256color" : "xterm";
    ASSERT_TRUE(viewer.start(builtProgram("levplot"), {"lines.wad"}, size, term, dir.path()));
    ASSERT_NE(quiet().find("(or 0 to Quit)"), std::string::npos);
    viewer.type("1 1\n");
    ASSERT_TRUE(readUntil("\x1b[c")) << "the terminal asked";
    // The answers of a terminal without pixel graphics, of xterm -ti vt340 without, and with
    // pixel positions of the mouse.
    const char* answers[] = {"\x1b[?1016;0$y\x1b[?62;c", "\x1b[?1016;0$y\x1b[?62;4c",
                             "\x1b[?1016;2$y\x1b[?62;4c"};
    viewer.type(answers[static_cast<int>(c.picture)]);
    std::string first = viewer.out.substr(viewer.out.rfind("\x1b[c")) + quiet();
    bool pixelsAsked = first.find("\x1b[?1016h") != std::string::npos;
    ASSERT_EQ(pixelsAsked, c.picture == Picture::sixelPixels) << "pixel positions asked for";
    first = lastFrame(first);
    ASSERT_FALSE(first.empty()) << "no picture";

    viewer.type(reportsFor(c.steps));
    std::string zoomed = lastFrame(quiet());
    int width = braille ? columns * 2 : columns * cellWidth;
    int height = braille ? rows * 4 : cellHeight * (rows - 1) / sixelBand * sixelBand;
    std::string expected = offscreenFrame(c, width, height);
    ASSERT_FALSE(expected.empty()) << "nothing drawn off-screen";
    ASSERT_NE(zoomed.compare(0, first.size(), first), 0) << "the picture did not change";
    EXPECT_EQ(zoomed.compare(0, expected.size(), expected), 0)
        << "the terminal's picture is not the off-screen drawing of the view (" << zoomed.size()
        << " bytes against " << expected.size() << ")";
    viewer.type(" ");
    EXPECT_NE(quiet().find("Stats for Episode: 1, Level: 1."), std::string::npos);
    viewer.type(" ");
    quiet();
    viewer.type("0\n");
    EXPECT_EQ(viewer.finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(Views, TerminalView, ::testing::ValuesIn(viewCases),
                         [](const ::testing::TestParamInfo<ViewCase>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
