#include "map_drawing.h"

#include "map_source.h"
#include "map_title_cache.h"
#include "screen.h"
#include "viewer_state.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <string_view>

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

struct LineLabel {
    int16_t special;
    const char* text;
};

constexpr LineLabel doomLabels[] = {
    {specialExit, "E"}, {specialSecretExit, "ES"}, {specialFastCrusher, "C"}};
constexpr LineLabel exitLabels[] = {{hexenSpecialExit, "E"}, {hexenSpecialSecretExit, "ES"}};
constexpr std::string_view labelFont = "t'Modern'h8w6b";

const char* lineLabel(int16_t special) {
    auto find = [special](const auto& labels) -> const char* {
        for (const LineLabel& label : labels) {
            if (label.special == special) {
                return label.text;
            }
        }
        return nullptr;
    };
    return shownMap.exitLabelsOnly ? find(exitLabels) : find(doomLabels);
}

void drawLabel(const char* label) {
    selectFont(labelFont);
    setColour(brightWhite);
    drawFontText(label);
}

void drawMapLine(const MapLine& line) {
    setColour(linedefColour(line.flags));
    moveToWorld(line.start.x, line.start.y);
    lineToWorld(line.end.x, line.end.y);
    const char* label = lineLabel(line.special);
    if (label == nullptr) {
        return;
    }
    // Exact, so the midpoint of odd sums keeps its half.
    moveToWorldMidpoint(line.start.x, line.start.y, line.end.x, line.end.y);
    drawLabel(label);
}

void drawMapLine(const RealMapLine& line) {
    setColour(linedefColour(line.flags));
    moveToWorld(line.start.x, line.start.y);
    lineToWorld(line.end.x, line.end.y);
    if (const char* label = lineLabel(line.special)) {
        moveToWorld((line.start.x + line.end.x) / 2, (line.start.y + line.end.y) / 2);
        drawLabel(label);
    }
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

template <typename Thing> void plotThing(const Thing& thing, int16_t& colour) {
    if (!thing.plotted) {
        return;
    }
    if (int16_t wanted = thingColour(thing.type); wanted != colour) {
        colour = wanted;
        setColour(colour);
    }
    plotWorldPoint(thing.x, thing.y);
}

// One pixel per thing present at skill 4 in a single-player game.
void drawThingOverlay() {
    int16_t colour = noColour; // the colour set last; things of one kind often follow each other
    forEachShownThing(wadFile, [&colour](const auto& thing) { plotThing(thing, colour); });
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
    forEachShownLine(wadFile, [](const auto& line) { drawMapLine(line); });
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
