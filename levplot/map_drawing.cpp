#include "map_drawing.h"

#include "lump_locator.h"
#include "map_source.h"
#include "map_things.h"
#include "map_title_cache.h"
#include "record_reader.h"
#include "screen.h"
#include "viewer_state.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace {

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
    return std::size(lineFlagColours) == 8;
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

// Flags and special apart, not one word across a record copy's halves (README, Performance).
struct MapLine {
    VertexRecord start;
    uint16_t flags;
    VertexRecord end;
    int16_t special;
};

// A line of a text map whose ends are not whole units.
struct RealMapLine {
    TextVertex start;
    uint16_t flags;
    TextVertex end;
    int16_t special;
};

// The vertex buffer as the line passes read it: its count taken once per pass.
struct VertexTable {
    const uint8_t* bytes;
    uint32_t count;
};

// Calls visit for every binary linedef whose two vertices lie in the buffer, in file order.
template <MapLineDef (*decode)(const uint8_t*), int recordSize, typename Visit>
void forEachBinaryLine(LumpLocation lump, Visit visit) {
    RecordReader reader;
    startRecords(reader, wadFile, lump, recordSize);
    const VertexTable vertices = {vertexBuffer, vertexBufferCount()};
    for (const uint8_t* record; (record = nextRecord(reader)) != nullptr;) {
        MapLineDef line = decode(record);
        if (line.startVertex < vertices.count && line.endVertex < vertices.count) {
            visit(MapLine{
                decodeVertexRecord(vertices.bytes + size_t{line.startVertex} * vertexRecordSize),
                line.flags,
                decodeVertexRecord(vertices.bytes + size_t{line.endVertex} * vertexRecordSize),
                line.special});
        }
    }
}

bool wholeUnits(const TextVertex& v) {
    return v.x == static_cast<int16_t>(v.x) && v.y == static_cast<int16_t>(v.y);
}

VertexRecord asWholeUnits(const TextVertex& v) {
    return {static_cast<int16_t>(v.x), static_cast<int16_t>(v.y)};
}

// A text map's lines: in whole units where both ends are, so they draw as a binary map's do.
template <typename Visit> void forEachTextLine(Visit visit) {
    const std::vector<TextVertex>& vertices = textMap.vertices;
    for (const MapLineDef& line : textMap.lines) {
        if (line.startVertex >= vertices.size() || line.endVertex >= vertices.size()) {
            continue;
        }
        const TextVertex& a = vertices[line.startVertex];
        const TextVertex& b = vertices[line.endVertex];
        if (wholeUnits(a) && wholeUnits(b)) {
            visit(MapLine{asWholeUnits(a), line.flags, asWholeUnits(b), line.special});
        } else {
            visit(RealMapLine{a, line.flags, b, line.special});
        }
    }
}

// Calls visit for every usable line of the drawing's source, in file order.
template <typename Visit> void forEachMapLine(Visit visit) {
    if (!mapSource.ownLumps) {
        forEachBinaryLine<decodeDoomLine, linedefRecordSize>(levelLumps.linedefs, visit);
    } else if (mapSource.format == MapFormat::doom) {
        forEachBinaryLine<decodeDoomLine, linedefRecordSize>(mapSource.linedefs, visit);
    } else if (mapSource.format == MapFormat::hexen) {
        forEachBinaryLine<decodeHexenLine, hexenLinedefRecordSize>(mapSource.linedefs, visit);
    } else {
        forEachTextLine(visit);
    }
}

const char* lineLabel(int16_t special) {
    auto find = [special](const auto& labels) -> const char* {
        for (const LineLabel& label : labels) {
            if (label.special == special) {
                return label.text;
            }
        }
        return nullptr;
    };
    return mapSource.exitLabelsOnly ? find(exitLabels) : find(doomLabels);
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

} // namespace

MapBox mapPictureBox = emptyMapBox;

MapWindow mapWindow(const MapBox& box) {
    MapWindow window;
    window.left = box.minX;
    window.top = box.maxY;
    window.right = box.maxX;
    window.bottom = box.minY;
    if (window.left == window.right) {
        window.left -= 1;
        window.right += 1;
    }
    if (window.bottom == window.top) {
        window.bottom -= 1;
        window.top += 1;
    }
    return window;
}

int16_t linedefColour(uint16_t flags) {
    // Entry i holds bit i, so the highest of the low eight bits set picks the colour.
    unsigned colourBits = flags & 0xFFu;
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
    forEachMapLine([&box](const auto& line) {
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
    forEachMapLine([](const auto& line) { drawMapLine(line); });
    drawThingOverlay();
}

void drawMap() {
    drawMapTitled(levelId);
}

bool drawOwnMap(const MapLumps& map, LumpReport report) {
    if (loadOwnMap(map, report) != MapLoad::loaded) {
        return false;
    }
    std::fflush(stdout);
    drawMapTitled(map.marker);
    freeOwnMap();
    return true;
}

void drawMapTitled(const char* title) {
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

void drawThingOverlay() {
    int16_t colour = -1; // the colour set last; things of one kind often follow each other
    if (!mapSource.ownLumps || mapSource.format != MapFormat::udmf) {
        LumpLocation lump = mapSource.ownLumps ? mapSource.things : levelLumps.things;
        forEachThingRecord(wadFile, lump, mapSource.format,
                           [&colour](const MapThing& thing) { plotThing(thing, colour); });
        return;
    }
    for (const RealMapThing& thing : textMap.things) {
        plotThing(thing, colour);
    }
}
