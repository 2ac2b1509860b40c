#include "map_drawing.h"

#include "drawing_state.h"
#include "map_source.h"
#include "map_title_cache.h"
#include "screen.h"
#include "text_stamp.h"
#include "viewer_state.h"
#include "whole_drawing.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <type_traits>

namespace {

// Flag bits 0 to 7 pick a line's colour.
constexpr size_t colourFlagCount = 8;
constexpr unsigned colourFlagMask = (1u << colourFlagCount) - 1;
// No colour set yet: none of the palette's.
constexpr int16_t noColour = -1;

struct FlagColour {
    uint16_t flag;
    int16_t colour;
};

// Lowest bit first: of the flags a line has, the last in this table gives its colour.
constexpr FlagColour lineFlagColours[] = {
    {lineBlocksAll, lightGrey}, {lineBlocksMonsters, brown}, {lineTwoSided, darkGrey},
    {lineUpperUnpegged, brown}, {lineLowerUnpegged, red},    {lineSecret, green},
    {lineBlocksSound, cyan},    {lineNotOnAutomap, blue},
};

constexpr bool entryIHoldsBitI() {
    for (size_t i = 0; i < std::size(lineFlagColours); ++i) {
        if (lineFlagColours[i].flag != 1u << i) {
            return false;
        }
    }
    return std::size(lineFlagColours) == colourFlagCount;
}
static_assert(entryIHoldsBitI(), "linedefColour picks the entry by bit number");

// The label texts, by number; a line's label is one of them.
enum LabelText : int8_t { noLabel = -1, labelE, labelES, labelC, labelTextCount };
constexpr const char* labelTexts[labelTextCount] = {"E", "ES", "C"};

struct LineLabel {
    int16_t special;
    LabelText text;
};

constexpr LineLabel doomLabels[] = {
    {specialExit, labelE}, {specialSecretExit, labelES}, {specialFastCrusher, labelC}};
constexpr LineLabel exitLabels[] = {{hexenSpecialExit, labelE}, {hexenSpecialSecretExit, labelES}};
constexpr std::string_view labelFont = "t'Modern'h8w6b";
constexpr uint8_t labelColour = brightWhite;

// Every labelled special lies below this: a table by number finds a line's label at once.
constexpr int labelledSpecialLimit = 256;

struct LabelTable {
    LabelText text[labelledSpecialLimit];
};

template <size_t count> constexpr LabelTable labelTable(const LineLabel (&labels)[count]) {
    LabelTable table{};
    for (LabelText& text : table.text) {
        text = noLabel;
    }
    for (const LineLabel& label : labels) {
        table.text[label.special] = label.text;
    }
    return table;
}

constexpr LabelTable doomLabelTable = labelTable(doomLabels);
constexpr LabelTable exitLabelTable = labelTable(exitLabels);

// The labels of the shown map's format.
const LabelTable& shownLabels() {
    return shownMap.exitLabelsOnly ? exitLabelTable : doomLabelTable;
}

LabelText lineLabel(const LabelTable& labels, int16_t special) {
    auto number = static_cast<uint16_t>(special);
    return number < labelledSpecialLimit ? labels.text[number] : noLabel;
}

void drawLabel(LabelText label) {
    selectFont(labelFont);
    setColour(labelColour);
    drawFontText(labelTexts[label]);
}

// The label at the line's midpoint, exact, so the midpoint of odd sums keeps its half.
void drawMidpointLabel(const MapLine& line, LabelText label) {
    moveToWorldMidpoint(line.start.x, line.start.y, line.end.x, line.end.y);
    drawLabel(label);
}

void drawMapLine(const MapLine& line) {
    setColour(linedefColour(line.flags));
    moveToWorld(line.start.x, line.start.y);
    lineToWorld(line.end.x, line.end.y);
    LabelText label = lineLabel(shownLabels(), line.special);
    if (label == noLabel) {
        return;
    }
    drawMidpointLabel(line, label);
}

void drawMapLine(const RealMapLine& line) {
    setColour(linedefColour(line.flags));
    moveToWorld(line.start.x, line.start.y);
    lineToWorld(line.end.x, line.end.y);
    if (LabelText label = lineLabel(shownLabels(), line.special); label != noLabel) {
        moveToWorld((line.start.x + line.end.x) / 2, (line.start.y + line.end.y) / 2);
        drawLabel(label);
    }
}

// The line pass under a whole window on a buffer of pixels: each line's ends mapped inline onto
// the exact line, each label set from a stamp of its text made once per pass and fitted to the
// buffer, which the pass does not change, and placed by its midpoint's fractions. The label
// font's selection before every label is the one made for the stamps, which nothing in the pass
// changes either.
struct WholePass {
    FrameBuffer& buffer;
    TextStamp stamps[labelTextCount];
    WholeStamp placed[labelTextCount]; // the stamps prepared for the pass's midpoints
    // By special, the shown map's label prepared, at once, or none.
    const WholeStamp* placedBySpecial[labelledSpecialLimit];
};

bool startWholePass(WholePass& pass) {
    if (!wholeDrawingReady() || selectFont(labelFont) <= 0) {
        return false;
    }
    for (int text = 0; text < labelTextCount; ++text) {
        if (!makeTextStamp(labelTexts[text], labelColour, pass.stamps[text])) {
            return false;
        }
        pass.placed[text] = wholeStamp(pass.stamps[text], pass.buffer);
    }
    const LabelTable& labels = shownLabels();
    for (size_t special = 0; special < labelledSpecialLimit; ++special) {
        LabelText text = labels.text[special];
        pass.placedBySpecial[special] = text == noLabel ? nullptr : &pass.placed[text];
    }
    return true;
}

// The label of a line drawn whole: at once where its stamp was prepared for the place, else
// clipped on the buffer, else by the figure operations.
void drawPassLabel(WholePass& pass, const WholeStamp& placed, const MapLine& line) {
    if (stampWholeMidpoint(placed, line.start.x, line.start.y, line.end.x, line.end.y)) {
        return;
    }
    auto label = static_cast<LabelText>(&placed - pass.placed);
    int left = 0, top = 0;
    if (wholeMidpointPixel(pass.buffer, line.start.x, line.start.y, line.end.x, line.end.y, left,
                           top)) {
        stampFittedText(pass.stamps[label], left, top);
        return;
    }
    drawMidpointLabel(line, label);
}

// The line's label prepared for the pass, or none.
const WholeStamp* passLabel(const WholePass& pass, const MapLine& line) {
    auto special = static_cast<uint16_t>(line.special);
    return special < labelledSpecialLimit ? pass.placedBySpecial[special] : nullptr;
}

void drawPassLine(WholePass& pass, const MapLine& line) {
    drawWholeLine(pass.buffer, line.start.x, line.start.y, line.end.x, line.end.y,
                  static_cast<uint8_t>(linedefColour(line.flags)));
    if (const WholeStamp* placed = passLabel(pass, line)) {
        drawPassLabel(pass, *placed, line);
    }
}

// The pass with no pixels wanted: each whole line handed to the vector sink as its integers, the
// few labels through the operations.
void drawVectorLine(const VectorSink& sink, const LabelTable& labels, const MapLine& line) {
    sink.wholeLine(sink.context, static_cast<uint8_t>(linedefColour(line.flags)), line.start.x,
                   line.start.y, line.end.x, line.end.y);
    if (LabelText label = lineLabel(labels, line.special); label != noLabel) {
        drawMidpointLabel(line, label);
    }
}

// The colour and position the per-line operations would have left after the last line drawn
// in whole units: a label leaves the position at its line's midpoint.
void endWholePass(const MapLine& line, bool labelled) {
    setColour(labelled ? labelColour : linedefColour(line.flags));
    if (labelled) {
        moveToWorldMidpoint(line.start.x, line.start.y, line.end.x, line.end.y);
    } else {
        moveToWorld(line.end.x, line.end.y);
    }
}

// Each whole line through drawWhole, the others through the operations, then the state the
// operations would have left; labelled tells whether a whole line had a label.
template <typename DrawWhole, typename Labelled>
void drawShownLines(DrawWhole drawWhole, Labelled labelled) {
    MapLine last{};
    bool whole = false; // whether the last line was drawn here, not by the operations
    forEachShownLine(wadFile, [&whole, &last, &drawWhole](const auto& line) {
        if constexpr (std::is_same_v<std::decay_t<decltype(line)>, MapLine>) {
            drawWhole(line);
            last = line;
            whole = true;
        } else {
            drawMapLine(line);
            whole = false;
        }
    });
    if (whole) {
        endWholePass(last, labelled(last));
    }
}

// Whole lines go to the vector pass when a sink alone wants the figures, else to the pass on
// the buffer when the window allows it; other lines through the operations.
void drawMapLines() {
    if (const VectorSink* sink = vectorPassSink()) {
        const LabelTable& labels = shownLabels();
        drawShownLines(
            [sink, &labels](const MapLine& line) { drawVectorLine(*sink, labels, line); },
            [&labels](const MapLine& line) { return lineLabel(labels, line.special) != noLabel; });
        return;
    }
    static WholePass pass = {frameBuffer(), {}, {}, {}};
    if (!startWholePass(pass)) {
        forEachShownLine(wadFile, [](const auto& line) { drawMapLine(line); });
        return;
    }
    drawShownLines([](const MapLine& line) { drawPassLine(pass, line); },
                   [](const MapLine& line) { return passLabel(pass, line) != nullptr; });
}

int16_t lowUnit(int16_t units) {
    return units;
}
int16_t highUnit(int16_t units) {
    return units;
}
// A real end widens the box to the whole units around it, so the window keeps whole edges.
int16_t lowUnit(double units) {
    return static_cast<int16_t>(std::floor(units));
}
int16_t highUnit(double units) {
    return static_cast<int16_t>(std::ceil(units));
}

template <typename Thing, typename Plot>
void plotThing(const Thing& thing, int16_t& colour, Plot plot) {
    if (!thing.plotted) {
        return;
    }
    if (int16_t wanted = thingColour(thing.type); wanted != colour) {
        colour = wanted;
        setColour(colour);
    }
    plot(thing);
}

// One pixel per thing present at skill 4 in a single-player game; whole units set inline where
// the window allows, each point handed to the vector sink directly when no pixels are wanted.
void drawThingOverlay() {
    int16_t colour = noColour; // the colour set last; things of one kind often follow each other
    const bool whole = wholeDrawingReady();
    const VectorSink* sink = vectorPassSink();
    FrameBuffer& buffer = frameBuffer();
    auto plot = [whole, sink, &buffer](const auto& thing) {
        if (sink != nullptr) {
            sink->point(sink->context, drawingColour(), thing.x, thing.y);
            return;
        }
        if constexpr (std::is_same_v<std::decay_t<decltype(thing)>, MapThing>) {
            if (whole) {
                plotWholePoint(buffer, thing.x, thing.y, drawingColour());
                return;
            }
        }
        plotWorldPoint(thing.x, thing.y);
    };
    forEachShownThing(wadFile,
                      [&colour, &plot](const auto& thing) { plotThing(thing, colour, plot); });
}

} // namespace

MapBox mapPictureBox = emptyMapBox;

int16_t linedefColour(uint16_t flags) {
    // Entry i holds bit i, so the highest of the low eight bits set picks the colour.
    unsigned colourBits = flags & colourFlagMask;
    if (colourBits == 0) {
        return magenta;
    }
    return lineFlagColours[std::bit_width(colourBits) - 1].colour;
}

int16_t thingColour(int32_t type) {
    if (type >= thingPlayer1Start && type <= thingPlayer4Start) {
        return brightWhite;
    }
    if (type == thingSpiderMastermind || type == thingDeathmatchStart ||
        type == thingTeleportDestination) {
        return lightGreen;
    }
    if (type == thingShotgunGuy || type == thingSpectre || type >= thingMonsterRange) {
        return red; // monsters
    }
    return cyan;
}

// Both passes flattened: each line's visit inlined into the record loop (README, Performance).
[[gnu::flatten]] MapBox mapBoundingBox() {
    MapBox box = emptyMapBox;
    forEachShownLine(wadFile, [&box](const auto& line) {
        box.minX = std::min({box.minX, lowUnit(line.start.x), lowUnit(line.end.x)});
        box.minY = std::min({box.minY, lowUnit(line.start.y), lowUnit(line.end.y)});
        box.maxX = std::max({box.maxX, highUnit(line.start.x), highUnit(line.end.x)});
        box.maxY = std::max({box.maxY, highUnit(line.start.y), highUnit(line.end.y)});
    });
    return box;
}

[[gnu::flatten]] void drawMapPicture() {
    MapWindow window = mapWindow(mapPictureBox);
    setWorldWindow(worldYUp, window.left, window.top, window.right, window.bottom);
    drawMapLines();
    drawThingOverlay();
}

void drawShownMap(const char* title) {
    mapPictureBox = mapBoundingBox();
    char picture[2 * mapTitleLimit];
    pictureNameOf(title, cachedMapTitle(wadFile, title), picture, sizeof picture);
    char shown[4 * sizeof picture];
    titleAsUtf8(picture, shown, sizeof shown);
    setPictureTitle(shown);
    setVideoMode(bestGraphicsMode);
    setRedrawStep(drawMapPicture);
    drawMapPicture();
    while (keyPressed() == 0) {
    }
    readKey();
    setRedrawStep(nullptr);
    setPictureTitle(nullptr);
    setVideoMode(startupVideoMode);
}
