#include "in_process_viewer.h"

#include "map_drawing.h"
#include "map_forms.h"
#include "map_menu.h"
#include "screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>

namespace {

class MapDrawing : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { fontReady = prepareInProcessViewer(); }
    void SetUp() override {
        ASSERT_TRUE(fontReady) << "Modern.fon not in the build's share folder";
    }

    // Paints E1M1 of a WAD holding the given lumps in the usual order.
    void paint(const Bytes& things, const Bytes& linedefs, const Bytes& vertexes) {
        paintWad(WadWriter().map("E1M1", things, linedefs, vertexes).bytes());
    }
    void paintWad(const Bytes& wad) {
        InProcessWad file(wad);
        ASSERT_TRUE(file.indexed());
        printed = file.paint(1, 1);
        ASSERT_EQ(frameBuffer().width, 640);
        ASSERT_EQ(frameBuffer().height, 480);
    }

    static bool fontReady;
    std::string printed;
};

bool MapDrawing::fontReady = false;

int pixel(int x, int y) {
    const FrameBuffer& buffer = frameBuffer();
    if (x < 0 || y < 0 || x >= buffer.width || y >= buffer.height) {
        return -1;
    }
    return buffer.pixels[static_cast<size_t>(y * buffer.width + x)];
}

// The colours within one pixel of (x, y), the rounding of the mapping allowed for.
std::set<int> coloursNear(double x, double y) {
    std::set<int> colours;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            colours.insert(pixel(static_cast<int>(std::lround(x)) + dx,
                                 static_cast<int>(std::lround(y)) + dy));
        }
    }
    return colours;
}

std::set<int> coloursDrawn() {
    const std::vector<uint8_t>& pixels = frameBuffer().pixels;
    std::set<int> colours(pixels.begin(), pixels.end());
    colours.erase(0);
    return colours;
}

int pixelsOf(int colour) {
    int count = 0;
    for (uint8_t p : frameBuffer().pixels) {
        count += p == colour ? 1 : 0;
    }
    return count;
}

struct PixelBox {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    bool empty() const { return maxX < 0; }
};

PixelBox boxOf(int colour) {
    PixelBox box;
    const FrameBuffer& buffer = frameBuffer();
    for (int y = 0; y < buffer.height; ++y) {
        for (int x = 0; x < buffer.width; ++x) {
            if (pixel(x, y) == colour) {
                box = {std::min(box.minX, x), std::min(box.minY, y), std::max(box.maxX, x),
                       std::max(box.maxY, y)};
            }
        }
    }
    return box;
}

// Vertices 0 to 3 at the corners of a map of 640 by 480 units, so that world units are pixels
// (y upwards), and its four sides in magenta.
Bytes frameVertexes(std::vector<VertexRecord> more = {}) {
    std::vector<VertexRecord> vertexes = {{0, 0}, {639, 0}, {639, 479}, {0, 479}};
    vertexes.insert(vertexes.end(), more.begin(), more.end());
    return encodeVertexes(vertexes);
}

std::vector<LinedefRecord> frameLines() {
    return {{0, 1, 0, 0, 0, 0, -1},
            {1, 2, 0, 0, 0, 0, -1},
            {2, 3, 0, 0, 0, 0, -1},
            {3, 0, 0, 0, 0, 0, -1}};
}

constexpr int white = 15;

} // namespace

TEST_F(MapDrawing, LineColourIsThatOfTheHighestFlagBitOfTheLowByte) {
    struct Case {
        uint16_t flags;
        int colour;
    } cases[] = {
        {0x0081, 1}, {0x0100, 5}, {0x0005, 8}, {0x0000, 5}, {0x0001, 7}, {0x0002, 6}, {0x0008, 6},
        {0x0010, 4}, {0x0020, 2}, {0x0040, 3}, {0x0003, 6}, {0xFF00, 5}, {0xFFFF, 1}, {0x0119, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << std::hex << c.flags);
        paint({}, encodeLinedefs({{0, 1, c.flags, 0, 0, 0, -1}}),
              encodeVertexes({{-50, -50}, {50, 50}}));
        EXPECT_EQ(coloursDrawn(), std::set<int>{c.colour});
        // Corner to corner: the box is the line's own.
        EXPECT_GE(pixelsOf(c.colour), 640);
        EXPECT_TRUE(coloursNear(0, 479).count(c.colour));
        EXPECT_TRUE(coloursNear(639, 0).count(c.colour));
        EXPECT_EQ(linedefColour(c.flags), c.colour);
    }
}

TEST_F(MapDrawing, LabelsStandInBrightWhiteAtTheMidpoint) {
    struct Case {
        int16_t special;
        bool labelled;
    } cases[] = {{11, true}, {51, true}, {77, true}, {52, false}, {0, false}, {-11, false}};
    std::map<int16_t, PixelBox> labels;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.special);
        std::vector<LinedefRecord> lines = frameLines();
        lines.push_back({4, 5, 0x01, c.special, 0, 0, -1}); // (100, 200) to (300, 200)
        paint({}, encodeLinedefs(lines), frameVertexes({{100, 200}, {300, 200}}));
        PixelBox label = boxOf(white);
        EXPECT_EQ(!label.empty(), c.labelled);
        if (c.labelled) {
            // The text's top left is the midpoint (200, 200): pixel (200, 279).
            EXPECT_NEAR(label.minX, 200, 3);
            EXPECT_NEAR(label.minY, 279, 3);
            EXPECT_LT(label.maxY, 279 + 16);
            labels[c.special] = label;
        }
        EXPECT_TRUE(coloursNear(100, 279).count(7));
        EXPECT_TRUE(coloursNear(300, 279).count(7));
    }
    // "ES" is wider than "E".
    EXPECT_GT(labels[51].maxX - labels[51].minX, labels[11].maxX - labels[11].minX + 2);
}

TEST_F(MapDrawing, MidpointKeepsItsHalf) {
    // The box is the one line's: 1..2 on both axes, so the midpoint (1.5, 1.5) is the middle
    // of the screen; halved as an integer it would be the bottom left corner.
    paint({}, encodeLinedefs({{0, 1, 0, 11, 0, 0, -1}}), encodeVertexes({{1, 1}, {2, 2}}));
    PixelBox label = boxOf(white);
    ASSERT_FALSE(label.empty());
    EXPECT_NEAR(label.minX, 319.5, 4);
    EXPECT_NEAR(label.minY, 239.5, 4);
}

TEST_F(MapDrawing, ThingsByColourAndBySkillFourSinglePlayer) {
    struct Case {
        int16_t type;
        uint16_t flags;
        int colour; // 0: not plotted
    } cases[] = {
        {1, 0x04, 15},    {4, 0x07, 15},     {7, 0x04, 10},   {11, 0x04, 10},  {14, 0x04, 10},
        {9, 0x04, 4},     {58, 0x04, 4},     {3000, 0x04, 4}, {3006, 0x0C, 4}, {32767, 0x04, 4},
        {16, 0x04, 3},    {2005, 0x04, 3},   {2999, 0x04, 3}, {0, 0x04, 3},    {-32768, 0x04, 3},
        {-3001, 0x04, 3}, {3001, 0xFFEF, 4}, {3001, 0x14, 0}, {3001, 0x01, 0}, {3001, 0x03, 0},
        {1, 0x17, 0},     {1, 0x00, 0},
    };
    std::vector<ThingRecord> things;
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto x = static_cast<int16_t>(40 + 40 * (i % 12));
        auto y = static_cast<int16_t>(100 + 100 * (i / 12));
        things.push_back({x, y, 0, cases[i].type, cases[i].flags});
    }
    things.push_back({-20000, 100, 0, 1, 0x04}); // far outside the box: no pixel
    paint(encodeThings(things), encodeLinedefs(frameLines()), frameVertexes());
    int plotted = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << "type " << cases[i].type << " flags " << cases[i].flags);
        int x = things[i].x;
        int y = 479 - things[i].y;
        EXPECT_EQ(pixel(x, y), cases[i].colour);
        EXPECT_EQ(coloursNear(x, y), (std::set<int>{0, cases[i].colour}));
        plotted += cases[i].colour != 0 ? 1 : 0;
        if (cases[i].colour != 0) {
            EXPECT_EQ(thingColour(cases[i].type), cases[i].colour);
        }
    }
    int thingPixels = 0;
    for (uint8_t p : frameBuffer().pixels) {
        thingPixels += p != 0 && p != magenta ? 1 : 0;
    }
    EXPECT_EQ(thingPixels, plotted);
}

TEST_F(MapDrawing, BoxStartsAtPlusAndMinus32000) {
    struct Case {
        const char* what;
        VertexRecord a, b;
        double minX, minY, maxX, maxY; // the window the picture must show
    } cases[] = {
        {"right of 32000", {32100, 0}, {32700, 479}, 32000, 0, 32700, 479},
        {"left of -32000", {-32700, 0}, {-32100, 479}, -32700, 0, -32000, 479},
        {"above 32000", {0, 32100}, {639, 32700}, 0, 32000, 639, 32700},
        {"below -32000", {0, -32700}, {639, -32100}, 0, -32700, 639, -32000},
        {"inside", {-100, -100}, {100, 100}, -100, -100, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        paint({}, encodeLinedefs({{0, 1, 0x80, 0, 0, 0, -1}}), encodeVertexes({c.a, c.b}));
        auto px = [&](double x) { return (x - c.minX) * 639 / (c.maxX - c.minX); };
        auto py = [&](double y) { return (c.maxY - y) * 479 / (c.maxY - c.minY); };
        EXPECT_TRUE(coloursNear(px(c.a.x), py(c.a.y)).count(1));
        EXPECT_TRUE(coloursNear(px(c.b.x), py(c.b.y)).count(1));
        EXPECT_EQ(coloursDrawn(), std::set<int>{1});
    }
}

TEST_F(MapDrawing, WithoutLinedefsTheWindowSpansPlusMinus32000) {
    paint(encodeThings({{0, 0, 0, 1, 4}, {16000, -16000, 0, 3001, 4}, {-31999, 31999, 0, 11, 4}}),
          {}, frameVertexes());
    EXPECT_TRUE(coloursNear(319.5, 239.5).count(15));
    EXPECT_TRUE(coloursNear(479.25, 359.25).count(4));
    EXPECT_TRUE(coloursNear(0, 0).count(10));
    EXPECT_EQ(pixelsOf(15) + pixelsOf(4) + pixelsOf(10), 3);
    EXPECT_EQ(coloursDrawn(), (std::set<int>{4, 10, 15}));
}

TEST_F(MapDrawing, LinesWithVertexNumbersOutsideTheBufferAreSkipped) {
    // Only the grey line names two vertices that exist; the blue ones would widen the box.
    std::vector<LinedefRecord> lines = {
        {0, 2, 0x80, 0, 0, 0, -1},     {65535, 1, 0x80, 0, 0, 0, -1}, {0, 1, 0x01, 0, 0, 0, -1},
        {1, 40000, 0x80, 0, 0, 0, -1}, {32768, 0, 0x80, 0, 0, 0, -1},
    };
    paint({}, encodeLinedefs(lines), encodeVertexes({{0, 0}, {639, 479}}));
    EXPECT_EQ(coloursDrawn(), std::set<int>{7});
    EXPECT_TRUE(coloursNear(0, 479).count(7));
    EXPECT_TRUE(coloursNear(639, 0).count(7));
}

TEST_F(MapDrawing, AxisOfZeroExtentIsWidenedToShowTheMap) {
    // A vertical line: x spans 99..101, the line stands in the middle column.
    paint({}, encodeLinedefs({{0, 1, 0x40, 0, 0, 0, -1}}), encodeVertexes({{100, 0}, {100, 479}}));
    PixelBox line = boxOf(3);
    EXPECT_NEAR(line.minX, 319.5, 1);
    EXPECT_NEAR(line.maxX, 319.5, 1);
    EXPECT_EQ(line.minY, 0);
    EXPECT_EQ(line.maxY, 479);
    // One point: the line and its label in the middle of the screen.
    paint({}, encodeLinedefs({{0, 0, 0x40, 77, 0, 0, -1}}), encodeVertexes({{7, 7}}));
    EXPECT_TRUE(coloursNear(319.5, 239.5).count(3));
    EXPECT_NEAR(boxOf(white).minX, 319.5, 4);
}

TEST_F(MapDrawing, ReadingStopsWhereTheFileEnds) {
    // LINEDEFS runs on into VERTEXES and past the end of the file: two whole records. VERTEXES,
    // the last lump, ends after vertex 1, so vertex 2 reads as (0, 0).
    Bytes lines = encodeLinedefs({{1, 2, 0x20, 0, 0, 0, -1}, {0, 1, 0x10, 0, 0, 0, -1}});
    Bytes things = encodeThings({{300, 200, 0, 1, 4}});
    Bytes vertexes = encodeVertexes({{639, 0}, {639, 479}, {400, 400}});
    vertexes.resize(8);
    WadWriter wad;
    wad.directoryFirst().lump("E1M1");
    int32_t at = 12 + 4 * 16;
    wad.entry("THINGS", at, 10)
        .entry("LINEDEFS", at + 10, 14 * 1000)
        .entry("VERTEXES", at + 38, 12);
    Bytes bytes = wad.bytes();
    for (const Bytes* part : {&things, &lines, &vertexes}) {
        bytes.insert(bytes.end(), part->begin(), part->end());
    }
    paintWad(bytes);
    EXPECT_NE(printed.find("Can't read vertexes\n"), std::string::npos) << printed;
    EXPECT_EQ(coloursDrawn(), (std::set<int>{2, 4, 15}));
    EXPECT_TRUE(coloursNear(0, 479).count(2)); // vertex 2, zero-filled, at the bottom left
    EXPECT_TRUE(coloursNear(639, 0).count(2));
    EXPECT_TRUE(coloursNear(639, 479).count(4));
    EXPECT_EQ(pixel(300, 279), 15);
}

// A Hexen or text map chosen in the menu is drawn from its own lumps in its own format: the very
// picture of the same map in the Doom format, where read as Doom records it would be a tangle.
TEST_F(MapDrawing, TheMenuDrawsHexenAndTextMapsInTheirFormat) {
    WadWriter wad;
    wad.textMap("E1M1", udmfFormText("doom", false));
    wad.hexenMap("E1M2", hexenFormThings(), hexenFormLines(), encodeVertexes(formVertexes));
    wad.map("E1M3", doomFormThings(), doomFormLines(), encodeVertexes(formVertexes));
    InProcessWad file(wad.bytes());
    ASSERT_TRUE(file.indexed());
    file.paint(1, 3);
    const std::vector<uint8_t> doomPicture = frameBuffer().pixels;
    ASSERT_GT(std::count(doomPicture.begin(), doomPicture.end(), 15), 20) << "labels and player";
    for (int mission : {1, 2}) {
        frameBuffer().pixels.assign(frameBuffer().pixels.size(), 0);
        captureStdout([mission] { showMapChoice(1, mission); });
        EXPECT_TRUE(frameBuffer().pixels == doomPicture) << "E1M" << mission;
    }
}

namespace {

void ignoreLine(void*, uint8_t, double, double, double, double) {}
void ignorePoint(void*, uint8_t, double, double) {}
void ignoreText(void*, uint8_t, const double*, size_t) {}
void ignoreWholeLine(void*, uint8_t, int, int, int, int) {}

// Lines between vertices anywhere in a box and on its edges, many labelled (so that labels stand
// across the picture's right and bottom edges), every flag colour, and things of every colour.
Bytes crowdedMap(std::vector<LinedefRecord>& lines, std::vector<VertexRecord>& vertexes,
                 std::vector<ThingRecord>& things) {
    std::mt19937 random(35);
    auto between = [&](int low, int high) {
        return static_cast<int16_t>(std::uniform_int_distribution<int>(low, high)(random));
    };
    const int16_t edges[] = {-3000, -2999, 4000, 3999};
    for (int i = 0; i < 400; ++i) {
        int16_t x = i % 4 == 0 ? edges[between(0, 3)] : between(-3000, 4000);
        int16_t y = i % 5 == 0 ? edges[between(0, 3)] - 1000 : between(-4000, 3000);
        vertexes.push_back({x, y});
    }
    const int16_t specials[] = {0, 11, 51, 77, 52, 0};
    for (int i = 0; i < 1500; ++i) {
        lines.push_back(
            {static_cast<uint16_t>(between(0, 399)), static_cast<uint16_t>(between(0, 399)),
             static_cast<uint16_t>(between(0, 0x1FF)), specials[between(0, 5)], 0, 0, -1});
    }
    const int16_t types[] = {1, 3, 9, 11, 3001, 2001, 7, 14};
    for (int i = 0; i < 600; ++i) {
        things.push_back({between(-3100, 4100), between(-4100, 3100), 0, types[between(0, 7)],
                          static_cast<uint16_t>(between(0, 0x1F))});
    }
    return WadWriter()
        .map("E1M1", encodeThings(things), encodeLinedefs(lines), encodeVertexes(vertexes))
        .bytes();
}

} // namespace

// The pass in whole units, each line's ends mapped inline and each label set from its stamp,
// against the same map drawn figure by figure, as it is while a vector sink wants the figures.
TEST_F(MapDrawing, ThePassSetsWhatTheFigureOperationsSet) {
    std::vector<LinedefRecord> lines;
    std::vector<VertexRecord> vertexes;
    std::vector<ThingRecord> things;
    Bytes wad = crowdedMap(lines, vertexes, things);
    paintWad(wad);
    std::vector<uint8_t> pass = frameBuffer().pixels;
    const VectorSink sink = {ignoreLine, ignorePoint, ignoreText, ignoreWholeLine, nullptr};
    setVectorSink(&sink);
    paintWad(wad);
    setVectorSink(nullptr);
    EXPECT_TRUE(pass == frameBuffer().pixels);
    // Labels stand across the right and bottom edges (a label's ink starts a column and a row
    // after its place), cut there, not left out.
    PixelBox labels = boxOf(white);
    EXPECT_GE(labels.maxX, 637);
    EXPECT_EQ(labels.maxY, 479);
}
