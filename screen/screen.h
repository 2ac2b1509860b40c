#pragma once
// The PC colour display and keyboard as the programs use them: the text screen, a graphics
// screen drawn in world coordinates with registered fonts, and key input. Colours are indices
// into the standard 16-colour PC palette. Text itself is printed on standard output.

#include <cstddef>
#include <cstdint>
#include <string_view>

// The standard 16-colour PC palette, by index.
enum PcColour : int16_t {
    black,
    blue,
    green,
    cyan,
    red,
    magenta,
    brown,
    lightGrey,
    darkGrey,
    lightBlue,
    lightGreen,
    lightCyan,
    lightRed,
    lightMagenta,
    yellow,
    brightWhite,
};
// A 16-colour display keeps the low four bits of a colour index.
inline constexpr int16_t pcColourMask = 0x0F;

inline constexpr int16_t colourTextMode = 3;    // colour text of standardTextColumns
inline constexpr int16_t bestGraphicsMode = -2; // the graphics mode with the most colours
inline constexpr int16_t startupVideoMode = -1; // the mode in force when the program started

inline constexpr int16_t allTextRows = -1; // as many rows as the display offers
inline constexpr int16_t standardTextRows = 25;
inline constexpr int16_t standardTextColumns = 80;

inline constexpr int16_t wholeScreen = 0; // the clearScreen area of the whole screen

void setVideoMode(int16_t mode);
// The graphics screen with no surface at all, for pictures written to files: an off-screen
// frame buffer of width by height pixels, cleared to black, that nothing shows; no window
// opens and the terminal is not touched. False, changing nothing, for a size outside
// 1..offscreenSizeLimit. setVideoMode leaves it like any graphics mode.
bool openOffscreenPicture(int width, int height);
// The same for a drawing wanted as vectors alone: the picture's size gives the drawing its scale,
// but it holds no pixels, and the drawing sets none.
bool openVectorPicture(int width, int height);
inline constexpr int offscreenSizeLimit = 8192;

void setTextRows(int16_t rows);
// Background of later clears, under the text printed afterwards.
void setBackgroundColour(int32_t colour);
// Fills the area with the background colour; output resumes at its top left.
void clearScreen(int16_t area);
// Columns of the text screen: the terminal's width, or standardTextColumns when output is no
// terminal.
int16_t textColumns();

// Colour of later lines, pixels and font text.
void setColour(int16_t colour);
// Maps x1..x2 onto the columns and y1..y2 onto the rows, each pair ordered first; the larger y
// at the top when invertY is worldYUp. Refused, changing nothing, when x1 = x2 or y1 = y2.
inline constexpr int16_t worldYDown = 0;
inline constexpr int16_t worldYUp = 1;
void setWorldWindow(int16_t invertY, double x1, double y1, double x2, double y2);
void moveToWorld(double x, double y);
// Line from the current position to (x, y), clipped to the screen; (x, y) becomes current.
void lineToWorld(double x, double y);
// One pixel; nothing when off the screen.
void plotWorldPoint(double x, double y);
// The same for whole world units, as map coordinates are: the same pixels, found without
// dividing while the window's edges are whole too.
void moveToWorld(int x, int y);
void lineToWorld(int x, int y);
void plotWorldPoint(int x, int y);
// Moves to the midpoint of two whole points, exactly: text drawn there is placed without
// dividing, as above.
void moveToWorldMidpoint(int x0, int y0, int x1, int y1);

// The drawing a graphics surface runs again to show its picture afresh (a new size, a new
// view): everything from setWorldWindow on, drawn into the cleared frame buffer. nullptr: none.
using RedrawStep = void (*)();
void setRedrawStep(RedrawStep step);
// Names the picture for the window's title ("E1M1"); with a redraw step the title also says
// what the mouse does there. nullptr: none, the title is the program's name.
void setPictureTitle(const char* name);

// The drawing as vectors in world units, reported besides the pixels while a sink is set: each
// line as asked (unclipped), each point, and each text as the segments of its glyphs (strokes
// of a vector font; a raster font's pixels as one-pixel-long horizontal segments through their
// centres), given as x0, y0, x1, y1 per segment.
struct VectorSink {
    void (*line)(void* context, uint8_t colour, double x0, double y0, double x1, double y1);
    void (*point)(void* context, uint8_t colour, double x, double y);
    void (*text)(void* context, uint8_t colour, const double* segments, size_t segmentCount);
    // A line of whole map units, the figure line takes with these ends: a pass over whole-unit
    // records hands them over as they are, with no doubles between.
    void (*wholeLine)(void* context, uint8_t colour, int x0, int y0, int x1, int y1);
    void* context;
};
// nullptr: none. The sink must outlive its setting.
void setVectorSink(const VectorSink* sink);

// Loads the fonts of a Windows font file; returns how many, 0 or less on failure.
int registerFonts(const char* file);
// Makes a registered font current by an option string such as "t'Modern'h8w6b"; returns a
// positive number on success, 0 or less when no font fits (the current font then stays).
int selectFont(const char* options);
// The same for options of known length, as a program's constant ones are: a selection repeated
// before every label is recognised without measuring its options first.
int selectFont(std::string_view options);
// Draws the text with its top left at the current position, in the current font and colour.
void drawFontText(const char* text);

// Nonzero when a key waits; consumes nothing.
int keyPressed();
// Waits for a key without echo, consumes it and returns its character code; keyEndOfInput
// at once when standard input has ended.
int readKey();

inline constexpr int keyEndOfInput = -1;
// A key's character code is one byte, below this; a key whose character has none gives 0.
inline constexpr int keyCodeLimit = 256;
