#include "draw_floor.h"

#include "floor_line.h"

#include "font_render.h"
#include "lump_locator.h"
#include "record_reader.h"
#include "screen.h"
#include "viewer_state.h"
#include "wad_file.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr int width = 640, height = 480;

struct Box {
    int minX = 32000, minY = 32000, maxX = -32000, maxY = -32000;
};

// Vertex number i of vertexBuffer; the caller keeps i below vertexBufferCount().
VertexRecord bufferedVertex(uint32_t i) {
    return decodeVertexRecord(vertexBuffer + size_t{i} * vertexRecordSize);
}

bool lineEnds(const LinedefRecord& line, VertexRecord& a, VertexRecord& b) {
    uint32_t count = vertexBufferCount();
    if (line.startVertex >= count || line.endVertex >= count) {
        return false;
    }
    a = bufferedVertex(line.startVertex);
    b = bufferedVertex(line.endVertex);
    return true;
}

struct Stroke {
    int x0, y0, x1, y1;
};

// The strokes of the three labels at the origin, rendered once: the floor draws text from a
// plain glyph cache.
struct LabelCache {
    std::vector<Stroke> e, es, c;
};

void recordLine(void* context, double x0, double y0, double x1, double y1) {
    static_cast<std::vector<Stroke>*>(context)->push_back(
        {int(x0 + 0.5), int(y0 + 0.5), int(x1 + 0.5), int(y1 + 0.5)});
}

void recordPixel(void* context, int x, int y) {
    static_cast<std::vector<Stroke>*>(context)->push_back({x, y, x, y});
}

std::vector<Stroke> labelStrokes(const char* text) {
    std::vector<Stroke> strokes;
    selectFont("t'Modern'h8w6b");
    renderFontText(text, 0, 0, GlyphSink{recordPixel, recordLine, &strokes});
    return strokes;
}

const std::vector<Stroke>* labelFor(const LabelCache& cache, int16_t special) {
    switch (special) {
    case 11:
        return &cache.e;
    case 51:
        return &cache.es;
    case 77:
        return &cache.c;
    default:
        return nullptr;
    }
}

void plainStrokes(std::vector<uint8_t>& pixels, const std::vector<Stroke>& strokes, int x, int y) {
    for (const Stroke& s : strokes) {
        int x0 = s.x0 + x, y0 = s.y0 + y, x1 = s.x1 + x, y1 = s.y1 + y;
        if (std::min({x0, x1, y0, y1}) >= 0 && std::max(x0, x1) < width &&
            std::max(y0, y1) < height) {
            floorLine(pixels.data(), width, x0, y0, x1, y1, 15);
        }
    }
}

} // namespace

uint32_t drawFloor() {
    static const LabelCache labels = {labelStrokes("E"), labelStrokes("ES"), labelStrokes("C")};
    LumpLocation lump = levelLumps.linedefs;
    static RecordReader reader;
    LinedefRecord line{};
    VertexRecord a{}, b{};
    Box box;
    startRecords(reader, wadFile, lump, linedefRecordSize);
    for (const uint8_t* record; (record = nextRecord(reader)) != nullptr;) {
        line = decodeLinedefRecord(record);
        if (lineEnds(line, a, b)) {
            box = {
                std::min({box.minX, int(a.x), int(b.x)}), std::min({box.minY, int(a.y), int(b.y)}),
                std::max({box.maxX, int(a.x), int(b.x)}), std::max({box.maxY, int(a.y), int(b.y)})};
        }
    }
    int spanX = std::max(1, box.maxX - box.minX), spanY = std::max(1, box.maxY - box.minY);
    auto px = [&](int x) { return (x - box.minX) * (width - 1) / spanX; };
    auto py = [&](int y) { return (box.maxY - y) * (height - 1) / spanY; };
    std::vector<uint8_t> pixels(width * height, 0);
    startRecords(reader, wadFile, lump, linedefRecordSize);
    for (const uint8_t* record; (record = nextRecord(reader)) != nullptr;) {
        line = decodeLinedefRecord(record);
        if (lineEnds(line, a, b)) {
            floorLine(pixels.data(), width, px(a.x), py(a.y), px(b.x), py(b.y),
                      static_cast<uint8_t>(line.flags & 15));
            if (const std::vector<Stroke>* label = labelFor(labels, line.special)) {
                plainStrokes(pixels, *label, px((a.x + b.x) / 2), py((a.y + b.y) / 2));
            }
        }
    }
    startRecords(reader, wadFile, levelLumps.things, thingRecordSize);
    for (const uint8_t* record; (record = nextRecord(reader)) != nullptr;) {
        ThingRecord thing = decodeThingRecord(record);
        int x = px(thing.x), y = py(thing.y);
        if ((thing.flags & 0x14) == 0x04 && x >= 0 && y >= 0 && x < width && y < height) {
            pixels[static_cast<size_t>(y * width + x)] = 4;
        }
    }
    uint32_t sum = 0;
    for (uint8_t p : pixels) {
        sum = sum * 31 + p;
    }
    return sum;
}
