#include "braille_picture.h"
#include "frame_buffer.h"
#include "picture_redraw.h"
#include "screen.h"
#include "sixel_picture.h"
#include "surfaces.h"
#include "terminal.h"
#include "terminal_query.h"

#include <algorithm>
#include <chafa.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Braille cells hold 2 by 4 dots: one frame buffer pixel per dot keeps one-pixel lines.
constexpr int dotsAcross = 2;
constexpr int dotsDown = 4;
// Sixel images are drawn in bands of six pixel rows.
constexpr int sixelBand = 6;
// Colour counts a terminal description gives: the 256-colour palette, the eight with bright.
constexpr int indexedColours = 256;
constexpr int brightColours = 16;

// The largest picture drawn, as for the export: no terminal size asks for more.
constexpr int pictureSideLimit = offscreenSizeLimit;
// The sixel image a terminal that names sixels draws at most when it does not tell (xterm's
// default).
constexpr int untoldSixelLimit = 1000;

// Where the picture lies: the cells it covers from its top left cell, and its pixels.
struct PictureLayout {
    int column = 0; // of the top left cell, from 0
    int row = 0;
    int columns = 0;
    int rows = 0;
    int width = 0; // the frame buffer's size
    int height = 0;
    double cellWidth = dotsAcross; // frame buffer pixels under one cell of the screen
    double cellHeight = dotsDown;
    int screenCellWidth = 0; // a cell in the terminal's pixels, for pixel pictures
    int screenCellHeight = 0;
};

// The mouse's SGR button codes: the buttons, the flag of a motion, the wheel's two ways, and the
// modifier keys' bits, which change nothing here.
constexpr int leftButton = 0;
constexpr int middleButton = 1;
constexpr int rightButton = 2;
constexpr int motionFlag = 32;
constexpr int wheelUp = 64;
constexpr int wheelDown = 65;
constexpr int modifierBits = 4 | 8 | 16;
// One notch of the wheel zooms in or out by this factor, as in the window.
constexpr double zoomPerNotch = 1.25;
// The bytes of the picture's name shown as they are in the hint.
constexpr unsigned char firstPrintable = 0x20;
constexpr unsigned char lastAscii = 0x7F;

ChafaTermInfo* termInfo = nullptr;
TerminalGraphics terminalSaid = {};
bool viewDue = false; // the mouse changed the view: drawn afresh once no more input waits
bool dragging = false;
PixelPoint dragFrom = {0, 0};
bool pixelReports = false; // the mouse's positions come in the terminal's pixels
PictureLayout layout;
ChafaPixelMode pixelMode = CHAFA_PIXEL_MODE_SYMBOLS;
ColourDepth colourDepth = ColourDepth::indexed256;
CellGlyphs cellGlyphs = CellGlyphs::braille;
TerminalSize shownSize = {0, 0, 0, 0};
std::vector<uint8_t> shownPixels; // the frame buffer as last drawn
std::vector<uint8_t> rgbaPixels;

bool pixelModeFits(const TerminalSize& size) {
    return size.pixelWidth >= size.cellColumns && size.pixelHeight >= size.cellRows;
}

// The kitty protocol or sixels when the terminal says it has them or its description does, and
// it tells its pixel size; braille otherwise.
ChafaPixelMode choosePixelMode(const TerminalSize& size, const TerminalGraphics& said) {
    if (!pixelModeFits(size)) {
        return CHAFA_PIXEL_MODE_SYMBOLS;
    }
    if (said.kitty ||
        chafa_term_info_have_seq(termInfo, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) {
        return CHAFA_PIXEL_MODE_KITTY;
    }
    if (said.sixels || chafa_term_info_have_seq(termInfo, CHAFA_TERM_SEQ_BEGIN_SIXELS)) {
        return CHAFA_PIXEL_MODE_SIXELS;
    }
    return CHAFA_PIXEL_MODE_SYMBOLS;
}

// The terminal's description from its environment.
ChafaTermInfo* describeTerminal() {
    gchar** environment = g_get_environ();
    ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), environment);
    g_strfreev(environment);
    return info;
}

// Completes the description with every sequence libchafa knows, for the kitty protocol when the
// terminal said it has it but its description lacks it.
void addKittySequences() {
    ChafaTermInfo* fallback = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
    chafa_term_info_supplement(termInfo, fallback);
    chafa_term_info_unref(fallback);
}

ColourDepth chooseColourDepth() {
    const char* colourTerm = std::getenv("COLORTERM");
    if (colourTerm != nullptr &&
        (std::strcmp(colourTerm, "truecolor") == 0 || std::strcmp(colourTerm, "24bit") == 0)) {
        return ColourDepth::trueColour;
    }
    int colours = program->terminalColourCount();
    return colours >= indexedColours  ? ColourDepth::indexed256
           : colours >= brightColours ? ColourDepth::sixteen
                                      : ColourDepth::eight;
}

// Pixel pictures leave the bottom row free: an image touching it would scroll the screen.
int pictureRows(const TerminalSize& size) {
    return pixelMode == CHAFA_PIXEL_MODE_SYMBOLS ? size.cellRows : std::max(1, size.cellRows - 1);
}

// The largest pixel picture the terminal takes, each side.
void pixelLimits(int& width, int& height) {
    width = pictureSideLimit;
    height = pictureSideLimit;
    if (terminalSaid.graphicsWidthLimit > 0) {
        width = std::min(width, terminalSaid.graphicsWidthLimit);
        height = std::min(height, terminalSaid.graphicsHeightLimit);
    } else if (pixelMode == CHAFA_PIXEL_MODE_SIXELS) {
        width = std::min(width, untoldSixelLimit);
        height = std::min(height, untoldSixelLimit);
    }
}

// One side of a picture whose cells the terminal scales: as many cells as the limit leaves a
// pixel each, each cell as many pixels as fit.
void scaledCells(int cells, int cellPixels, int limit, int& pictureCells, int& pixels) {
    pictureCells = std::min(cells, limit);
    pixels = std::min(cellPixels, limit / pictureCells) * pictureCells;
}

// Braille: one pixel per dot from the top left cell. Sixels: one pixel per pixel, never scaled,
// as large as the limits allow and centred. Kitty: over the picture's cells, which the terminal
// scales when their pixels would pass the limits.
PictureLayout layoutFor(const TerminalSize& size) {
    PictureLayout place;
    if (pixelMode == CHAFA_PIXEL_MODE_SYMBOLS) {
        place.columns = std::min(size.cellColumns, pictureSideLimit / dotsAcross);
        place.rows = std::min(size.cellRows, pictureSideLimit / dotsDown);
        place.width = place.columns * dotsAcross;
        place.height = place.rows * dotsDown;
        return place;
    }
    int cellWidth = size.pixelWidth / size.cellColumns;
    int cellHeight = size.pixelHeight / size.cellRows;
    place.screenCellWidth = cellWidth;
    place.screenCellHeight = cellHeight;
    int rows = pictureRows(size);
    int widthLimit = 0;
    int heightLimit = 0;
    pixelLimits(widthLimit, heightLimit);
    if (pixelMode == CHAFA_PIXEL_MODE_KITTY) {
        scaledCells(size.cellColumns, cellWidth, widthLimit, place.columns, place.width);
        scaledCells(rows, cellHeight, heightLimit, place.rows, place.height);
        place.cellWidth = static_cast<double>(place.width) / place.columns;
        place.cellHeight = static_cast<double>(place.height) / place.rows;
        return place;
    }
    place.width = std::min(cellWidth * size.cellColumns, widthLimit);
    place.height = std::min(cellHeight * rows, heightLimit);
    if (place.height >= sixelBand) {
        place.height = place.height / sixelBand * sixelBand;
    }
    place.columns = (place.width + cellWidth - 1) / cellWidth;
    place.rows = (place.height + cellHeight - 1) / cellHeight;
    place.column = (size.cellColumns - place.columns) / 2;
    place.row = (rows - place.rows) / 2;
    place.cellWidth = cellWidth; // unscaled: the picture's pixels are the screen's
    place.cellHeight = cellHeight;
    return place;
}

// A kitty canvas of exactly the frame buffer's pixels on the picture's cells, so nothing is
// scaled.
ChafaCanvas* makeKittyCanvas() {
    const FrameBuffer& buffer = *program->frame;
    int rows = layout.rows;
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, layout.columns, rows);
    chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_KITTY);
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
    chafa_canvas_config_set_cell_geometry(config, buffer.width / layout.columns,
                                          buffer.height / rows);
    // The picture holds only palette colours: no dithering, no colour adjustment.
    chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
    chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
    ChafaCanvas* canvas = chafa_canvas_new(config);
    chafa_canvas_config_unref(config);
    return canvas;
}

// The frame buffer in the kitty protocol, through libchafa: the palette's RGB, unchanged.
std::string renderKitty() {
    const FrameBuffer& buffer = *program->frame;
    program->paletteToRgba(buffer.pixels, rgbaPixels);
    ChafaCanvas* canvas = makeKittyCanvas();
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgbaPixels.data(),
                                 buffer.width, buffer.height, buffer.width * 4);
    // A picture at the size limit holds hundreds of megabytes at each step: each copy goes as
    // soon as the next is made.
    std::vector<uint8_t>().swap(rgbaPixels);
    GString* printed = chafa_canvas_print(canvas, termInfo);
    chafa_canvas_unref(canvas);
    std::string picture(printed->str, printed->len);
    g_string_free(printed, TRUE);
    return picture;
}

// The frame buffer as the text that draws it in its layout, in the modes chosen.
std::string renderPicture() {
    const FrameBuffer& buffer = *program->frame;
    if (buffer.width <= 0 || buffer.height <= 0) {
        return {};
    }
    if (pixelMode == CHAFA_PIXEL_MODE_SYMBOLS) {
        return program->encodeCells(buffer, layout.columns, layout.rows, colourDepth, cellGlyphs);
    }
    if (pixelMode == CHAFA_PIXEL_MODE_SIXELS) {
        return program->encodeSixels(buffer);
    }
    return renderKitty();
}

// The picture's name and what the mouse does, on the last row when the picture leaves it free
// (the pixel pictures do), cut to the row's width; in ASCII where the text is not UTF-8.
void writeHint(const TerminalSize& size) {
    if (!program->hasRedrawStep() || pictureRows(size) >= size.cellRows) {
        return;
    }
    std::string hint = program->pictureTitle();
    for (char& byte : hint) {
        auto code = static_cast<unsigned char>(byte);
        byte = code < firstPrintable || code >= lastAscii ? '?' : byte; // a name from a file
    }
    hint += program->textIsUtf8() ? hintDash : " - ";
    hint += mouseHint;
    hint.resize(std::min(hint.size(), static_cast<size_t>(size.cellColumns - 1)));
    std::string move = "\x1b[" + std::to_string(size.cellRows) + ";1H";
    program->writeTerminalColours(black, lightGrey);
    program->writeTerminalBytes(move.data(), move.size());
    program->writeTerminalBytes(hint.data(), hint.size());
    program->writeTerminalAction(TerminalAction::resetAttributes);
}

void draw(const TerminalSize& size) {
    shownPixels = program->frame->pixels;
    shownSize = size;
    std::string picture = renderPicture();
    if (picture.empty()) {
        return;
    }
    program->writeTerminalAction(TerminalAction::cursorHome);
    if (layout.column > 0 || layout.row > 0) {
        std::string move = "\x1b[" + std::to_string(layout.row + 1) + ";" +
                           std::to_string(layout.column + 1) + "H";
        program->writeTerminalBytes(move.data(), move.size());
    }
    program->writeTerminalBytes(picture.data(), picture.size());
    program->writeTerminalAction(TerminalAction::resetAttributes);
    writeHint(size);
    fflush(stdout);
}

// The whole screen in the terminal's black, not its default background (white in a stock
// xterm), so the rows a pixel picture leaves free match it.
void clearToBlack() {
    program->writeTerminalColours(black, lightGrey);
    program->writeTerminalAction(TerminalAction::clearScreen);
}

bool sameSize(const TerminalSize& a, const TerminalSize& b) {
    return a.cellColumns == b.cellColumns && a.cellRows == b.cellRows &&
           a.pixelWidth == b.pixelWidth && a.pixelHeight == b.pixelHeight;
}

// The centre of a cell of the screen (from 1, as reported), in unrounded frame buffer pixels;
// a pixel's own position is its centre, as in the window.
PixelPoint cellCentre(int column, int row) {
    return {(column - 1 - layout.column + 0.5) * layout.cellWidth - 0.5,
            (row - 1 - layout.row + 0.5) * layout.cellHeight - 0.5};
}

// The centre of a pixel of the screen (from 1, as reported) in unrounded frame buffer pixels:
// the cells around the picture taken off, a kitty picture's scaling undone.
PixelPoint screenPixel(int x, int y) {
    return {((x - 0.5) / layout.screenCellWidth - layout.column) * layout.cellWidth - 0.5,
            ((y - 0.5) / layout.screenCellHeight - layout.row) * layout.cellHeight - 0.5};
}

// The same looks as the window's: the wheel zooms about the point under the pointer, a drag with
// the left button moves the map (from its first report: tmux may pass no press), a right or
// middle click shows it whole again.
void followMouse(const MouseReport& report) {
    if (!program->hasRedrawStep()) {
        return;
    }
    int code = report.button & ~modifierBits;
    PixelPoint at = pixelReports ? screenPixel(report.column, report.row)
                                 : cellCentre(report.column, report.row);
    if (code == wheelUp || code == wheelDown) {
        double factor = code == wheelUp ? zoomPerNotch : 1 / zoomPerNotch;
        viewDue = program->zoomView(at.x, at.y, factor) || viewDue;
    } else if (code == (motionFlag | leftButton)) {
        if (dragging) {
            viewDue = program->moveView(at.x - dragFrom.x, at.y - dragFrom.y) || viewDue;
        }
        dragging = true;
        dragFrom = at;
    } else if (code == leftButton) {
        dragging = !report.released;
        dragFrom = at;
    } else if (code == rightButton || code == middleButton) {
        // On the release too: tmux passes only the release of a click soon after another.
        viewDue = !program->viewIsWhole() || viewDue;
        program->resetView();
    }
}

} // namespace

// One turn of a key wait: draws the picture again when it changed, the terminal changed size,
// or the program came back from a stop. Keys come from the terminal itself.
int pollTerminalPicture() {
    TerminalSize size = shownSize;
    program->queryTerminalSize(size);
    bool resized = !sameSize(size, shownSize);
    if (resized && program->hasRedrawStep()) {
        layout = layoutFor(size);
        program->resizeScreen(layout.width, layout.height);
        program->redrawPicture();
    }
    if (viewDue && !program->keyBytesWaiting()) {
        viewDue = false; // a burst of wheel notches is drawn once, at its end
        program->redrawPicture();
    }
    if (program->takeTerminalResumed() || resized) {
        clearToBlack();
        draw(size);
    } else if (program->frame->pixels != shownPixels) {
        draw(size);
    }
    return -1;
}

bool openTerminalPicture(const SurfaceHost* host) {
    program = host;
    TerminalSize size;
    if (!program->terminalControlsEnabled() || !program->queryTerminalSize(size)) {
        return false;
    }
    program->writeTerminalAction(TerminalAction::enterAlternate);
    clearToBlack(); // not the text's blue

    // Asked on the cleared screen: whatever a terminal shows of a query it does not know is
    // drawn over.
    terminalSaid = program->askTerminalGraphics();
    termInfo = describeTerminal();
    pixelMode = choosePixelMode(size, terminalSaid);
    if (pixelMode == CHAFA_PIXEL_MODE_KITTY) {
        addKittySequences();
    }
    colourDepth = chooseColourDepth();
    cellGlyphs = program->textIsUtf8() ? CellGlyphs::braille : CellGlyphs::ascii;
    layout = layoutFor(size);
    program->resizeScreen(layout.width, layout.height);
    shownSize = size;
    shownPixels.clear(); // drawn at the first key wait
    viewDue = false;
    dragging = false;
    program->setSurfaceMouseSink(followMouse);
    program->writeTerminalAction(TerminalAction::mouseReportsOn);
    // Pixel positions only where the picture is of pixels and the terminal said it knows them.
    pixelReports = terminalSaid.pixelMouse && pixelMode != CHAFA_PIXEL_MODE_SYMBOLS;
    if (pixelReports) {
        program->writeTerminalAction(TerminalAction::pixelMouseOn);
    }
    return true;
}

void closeTerminalPicture() {
    program->writeTerminalAction(TerminalAction::mouseReportsOff);
    program->setSurfaceMouseSink(nullptr);
    program->awaitLateTerminalAnswer();
    program->writeTerminalAction(TerminalAction::resetAttributes);
    program->writeTerminalAction(TerminalAction::leaveAlternate);
    if (termInfo != nullptr) {
        chafa_term_info_unref(termInfo);
        termInfo = nullptr;
    }
    shownPixels.clear();
}
