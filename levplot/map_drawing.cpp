#include "map_drawing.h"

#include "lump_locator.h"
#include "screen.h"
#include "viewer_state.h"

#include <algorithm>
#include <bit>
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

constexpr LineLabel lineLabels[] = {{11, "E"}, {51, "ES"}, {77, "C"}};
constexpr std::string_view labelFont = "t'Modern'h8w6b";

// Flags and special apart, so they are not read as one word: the C library copies a record as two
// overlapping words, the second from byte 6, and a load across that edge waits for both.
struct MapLine {
    VertexRecord start;
    uint16_t flags;
    VertexRecord end;
    int16_t special;
};

// The vertex buffer as the line passes read it: its count taken once per pass.
struct VertexTable {
    const uint8_t* bytes;
    uint32_t count;
};

// Reads the next linedef; false when no whole record is left. A line whose vertex numbers lie
// outside the buffer comes back with usable = false.
inline bool readMapLine(const VertexTable& vertices, MapLine& line, bool& usable) {
    LinedefRecord record{};
    if (!readLinedefRecord(wadFile, record)) {
        return false;
    }
    usable = record.startVertex < vertices.count && record.endVertex < vertices.count;
    if (usable) {
        line = {decodeVertexRecord(vertices.bytes + size_t{record.startVertex} * vertexRecordSize),
                record.flags,
                decodeVertexRecord(vertices.bytes + size_t{record.endVertex} * vertexRecordSize),
                record.special};
    }
    return true;
}

// Calls visit for every usable linedef of the located map, in file order.
template <typename Visit> void forEachMapLine(Visit visit) {
    LumpLocation lump = levelLumps.linedefs;
    int32_t records = lumpRecordCount(wadFile, lump, linedefRecordSize);
    if (records == 0 || !seekLump(wadFile, lump)) {
        return;
    }
    const VertexTable vertices = {vertexBuffer, vertexBufferCount()};
    MapLine line{};
    bool usable = false;
    for (int32_t i = 0; i < records && readMapLine(vertices, line, usable); ++i) {
        if (usable) {
            visit(line);
        }
    }
}

const char* lineLabel(int16_t special) {
    for (const LineLabel& label : lineLabels) {
        if (label.special == special) {
            return label.text;
        }
    }
    return nullptr;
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
    selectFont(labelFont);
    setColour(brightWhite);
    drawFontText(label);
}

} // namespace

MapBox mapPictureBox{32000, 32000, -32000, -32000};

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

int16_t thingColour(int16_t type) {
    if (type >= 1 && type <= 4) {
        return brightWhite; // the players' starts
    }
    if (type == 7 || type == 11 || type == 14) {
        return lightGreen; // the spider boss, deathmatch starts, teleport destinations
    }
    if (type == 9 || type == 58 || type >= 3000) {
        return red; // monsters
    }
    return cyan;
}

MapBox mapBoundingBox() {
    MapBox box{32000, 32000, -32000, -32000};
    forEachMapLine([&box](const MapLine& line) {
        box.minX = std::min({box.minX, line.start.x, line.end.x});
        box.minY = std::min({box.minY, line.start.y, line.end.y});
        box.maxX = std::max({box.maxX, line.start.x, line.end.x});
        box.maxY = std::max({box.maxY, line.start.y, line.end.y});
    });
    return box;
}

void drawMapPicture() {
    MapWindow window = mapWindow(mapPictureBox);
    setWorldWindow(worldYUp, window.left, window.top, window.right, window.bottom);
    forEachMapLine(drawMapLine);
    drawThingOverlay();
}

void drawMap() {
    mapPictureBox = mapBoundingBox();
    setPictureTitle(levelId);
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
    LumpLocation lump = levelLumps.things;
    int32_t records = lumpRecordCount(wadFile, lump, thingRecordSize);
    if (records == 0 || !seekLump(wadFile, lump)) {
        return;
    }
    ThingRecord thing{};
    int16_t colour = -1; // the colour set last; things of one kind often follow each other
    for (int32_t i = 0; i < records && readThingRecord(wadFile, thing); ++i) {
        if ((thing.flags & (thingOnSkill4 | thingMultiplayerOnly)) != thingOnSkill4) {
            continue;
        }
        if (int16_t wanted = thingColour(thing.type); wanted != colour) {
            colour = wanted;
            setColour(colour);
        }
        plotWorldPoint(thing.x, thing.y);
    }
}
