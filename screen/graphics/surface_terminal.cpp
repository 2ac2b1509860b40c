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

ChafaTermInfo* termInfo = nullptr;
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

void frameSizeFor(const TerminalSize& size, int& width, int& height) {
    if (pixelMode == CHAFA_PIXEL_MODE_SYMBOLS) {
        width = size.cellColumns * dotsAcross;
        height = size.cellRows * dotsDown;
        return;
    }
    width = size.pixelWidth / size.cellColumns * size.cellColumns;
    height = size.pixelHeight / size.cellRows * pictureRows(size);
    if (pixelMode == CHAFA_PIXEL_MODE_SIXELS) {
        height = std::max(sixelBand, height / sixelBand * sixelBand);
    }
}

// A kitty canvas of exactly the frame buffer's pixels on the picture's cells, so nothing is
// scaled.
ChafaCanvas* makeKittyCanvas(const TerminalSize& size) {
    const FrameBuffer& buffer = *program->frame;
    int rows = pictureRows(size);
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, size.cellColumns, rows);
    chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_KITTY);
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
    chafa_canvas_config_set_cell_geometry(config, buffer.width / size.cellColumns,
                                          buffer.height / rows);
    // The picture holds only palette colours: no dithering, no colour adjustment.
    chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
    chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
    ChafaCanvas* canvas = chafa_canvas_new(config);
    chafa_canvas_config_unref(config);
    return canvas;
}

// The frame buffer in the kitty protocol, through libchafa: the palette's RGB, unchanged.
std::string renderKitty(const TerminalSize& size) {
    const FrameBuffer& buffer = *program->frame;
    program->paletteToRgba(buffer.pixels, rgbaPixels);
    ChafaCanvas* canvas = makeKittyCanvas(size);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgbaPixels.data(),
                                 buffer.width, buffer.height, buffer.width * 4);
    GString* printed = chafa_canvas_print(canvas, termInfo);
    std::string picture(printed->str, printed->len);
    g_string_free(printed, TRUE);
    chafa_canvas_unref(canvas);
    return picture;
}

// The frame buffer as the text that draws it on a terminal of that size, in the modes chosen.
std::string renderPicture(const TerminalSize& size) {
    const FrameBuffer& buffer = *program->frame;
    if (buffer.width <= 0 || buffer.height <= 0) {
        return {};
    }
    if (pixelMode == CHAFA_PIXEL_MODE_SYMBOLS) {
        return program->encodeCells(buffer, size.cellColumns, size.cellRows, colourDepth,
                                    cellGlyphs);
    }
    if (pixelMode == CHAFA_PIXEL_MODE_SIXELS) {
        return program->encodeSixels(buffer);
    }
    return renderKitty(size);
}

void draw(const TerminalSize& size) {
    shownPixels = program->frame->pixels;
    shownSize = size;
    std::string picture = renderPicture(size);
    if (picture.empty()) {
        return;
    }
    program->writeTerminalAction(TerminalAction::cursorHome);
    program->writeTerminalBytes(picture.data(), picture.size());
    program->writeTerminalAction(TerminalAction::resetAttributes);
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

} // namespace

// One turn of a key wait: draws the picture again when it changed, the terminal changed size,
// or the program came back from a stop. Keys come from the terminal itself.
int pollTerminalPicture() {
    TerminalSize size = shownSize;
    program->queryTerminalSize(size);
    bool resized = !sameSize(size, shownSize);
    if (resized && program->hasRedrawStep()) {
        int width = 0;
        int height = 0;
        frameSizeFor(size, width, height);
        program->resizeScreen(width, height);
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
    TerminalGraphics said = program->askTerminalGraphics();
    termInfo = describeTerminal();
    pixelMode = choosePixelMode(size, said);
    if (pixelMode == CHAFA_PIXEL_MODE_KITTY) {
        addKittySequences();
    }
    colourDepth = chooseColourDepth();
    cellGlyphs = program->textIsUtf8() ? CellGlyphs::braille : CellGlyphs::ascii;
    int width = 0;
    int height = 0;
    frameSizeFor(size, width, height);
    program->resizeScreen(width, height);
    shownSize = size;
    shownPixels.clear(); // drawn at the first key wait
    return true;
}

void closeTerminalPicture() {
    program->awaitLateTerminalAnswer();
    program->writeTerminalAction(TerminalAction::resetAttributes);
    program->writeTerminalAction(TerminalAction::leaveAlternate);
    if (termInfo != nullptr) {
        chafa_term_info_unref(termInfo);
        termInfo = nullptr;
    }
    shownPixels.clear();
}
