// Writes the large WAD files that the benchmarks and the hostile-input tests read:
//   make_big_wad directory N out.wad   a directory of N entries: maps E1M1..E3M9 over and over,
//                                      each a marker and ten empty lumps
//   make_big_wad limit out.wad         one map at the format's limits: 32767 linedefs,
//                                      16383 vertices, 32767 things
//   make_big_wad map N out.wad         the same kind of map with N linedefs, N / 2 vertices
//                                      and N things (N from 2 to 32767)
//   make_big_wad oneline out.wad       one map with a single (labelled) linedef and one thing
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct Lump {
    std::string name;
    Bytes data;
};

// Two's complement, little-endian: negative values go out as their 16-bit pattern.
void put16(Bytes& out, int value) {
    auto bits = static_cast<uint16_t>(value);
    out.push_back(static_cast<uint8_t>(bits & 0xFF));
    out.push_back(static_cast<uint8_t>(bits >> 8));
}

void put32(Bytes& out, int64_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<uint8_t>((value >> shift) & 0xFF));
    }
}

const char* const levelLumpNames[] = {"THINGS",   "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
                                      "SSECTORS", "NODES",    "SECTORS",  "REJECT",   "BLOCKMAP"};

std::vector<Lump> mapLumps(const std::string& marker, const Bytes& things, const Bytes& linedefs,
                           const Bytes& vertexes) {
    std::vector<Lump> lumps{{marker, {}}};
    for (const char* name : levelLumpNames) {
        Bytes data;
        if (std::strcmp(name, "THINGS") == 0) {
            data = things;
        } else if (std::strcmp(name, "LINEDEFS") == 0) {
            data = linedefs;
        } else if (std::strcmp(name, "VERTEXES") == 0) {
            data = vertexes;
        }
        lumps.push_back({name, data});
    }
    return lumps;
}

// An empty vector may hold no buffer at all, which fwrite must not be handed.
bool writeAll(FILE* out, const Bytes& bytes) {
    return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
}

// Header, lump data, then the directory.
bool writeWad(const char* path, const std::vector<Lump>& lumps) {
    Bytes data;
    Bytes directory;
    for (const Lump& lump : lumps) {
        put32(directory, 12 + static_cast<int64_t>(data.size()));
        put32(directory, static_cast<int64_t>(lump.data.size()));
        std::string name = lump.name.substr(0, 8);
        name.resize(8, '\0');
        directory.insert(directory.end(), name.begin(), name.end());
        data.insert(data.end(), lump.data.begin(), lump.data.end());
    }
    Bytes header = {'P', 'W', 'A', 'D'};
    put32(header, static_cast<int64_t>(lumps.size()));
    put32(header, 12 + static_cast<int64_t>(data.size()));
    FILE* out = std::fopen(path, "wb");
    if (out == nullptr) {
        std::perror(path);
        return false;
    }
    bool ok = writeAll(out, header) && writeAll(out, data) && writeAll(out, directory);
    ok = std::fclose(out) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "%s: write failed\n", path);
    }
    return ok;
}

std::vector<Lump> directoryOf(long entries) {
    std::vector<Lump> lumps;
    for (long map = 0; static_cast<long>(lumps.size()) < entries; ++map) {
        char marker[5];
        std::snprintf(marker, sizeof marker, "E%ldM%ld", 1 + (map / 9) % 3, 1 + map % 9);
        for (Lump& lump : mapLumps(marker, {}, {}, {})) {
            if (static_cast<long>(lumps.size()) < entries) {
                lumps.push_back(std::move(lump));
            }
        }
    }
    return lumps;
}

// A grid of vertices joined by linedefs of every colour and label, things of every kind.
std::vector<Lump> gridMap(int linedefCount) {
    const int vertexCount = linedefCount / 2, thingCount = linedefCount;
    Bytes vertexes, linedefs, things;
    for (int i = 0; i < vertexCount; ++i) {
        put16(vertexes, (i % 128) * 256 - 16384);
        put16(vertexes, (i / 128) * 256 - 16384);
    }
    const int specials[] = {0, 11, 51, 77, 1};
    for (int i = 0; i < linedefCount; ++i) {
        int start = i % vertexCount;
        int end = (i % 2 == 0) ? (start + 1) % vertexCount : (start + 128) % vertexCount;
        put16(linedefs, start);
        put16(linedefs, end);
        put16(linedefs, 1 << (i % 9));
        put16(linedefs, specials[i % 5]);
        put16(linedefs, 0);
        put16(linedefs, 0);
        put16(linedefs, -1);
    }
    const int types[] = {1, 11, 3004, 9, 2001, 2048, 14, 16};
    for (int i = 0; i < thingCount; ++i) {
        put16(things, (i % 181) * 180 - 16000);
        put16(things, (i / 181) * 180 - 16000);
        put16(things, 0);
        put16(things, types[i % 8]);
        put16(things, 0x07);
    }
    return mapLumps("E1M1", things, linedefs, vertexes);
}

std::vector<Lump> oneLineMap() {
    Bytes vertexes, linedefs, things;
    put16(vertexes, 0);
    put16(vertexes, 0);
    put16(vertexes, 64);
    put16(vertexes, 64);
    for (int field : {0, 1, 1, 11, 0, 0, -1}) {
        put16(linedefs, field);
    }
    for (int field : {32, 32, 0, 1, 7}) {
        put16(things, field);
    }
    return mapLumps("E1M1", things, linedefs, vertexes);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "directory") == 0) {
        long entries = std::strtol(argv[2], nullptr, 10);
        if (entries < 0 || entries > 100000000) {
            std::fprintf(stderr, "make_big_wad: entry count out of range\n");
            return 1;
        }
        return writeWad(argv[3], directoryOf(entries)) ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "limit") == 0) {
        return writeWad(argv[2], gridMap(32767)) ? 0 : 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "map") == 0) {
        long linedefs = std::strtol(argv[2], nullptr, 10);
        if (linedefs < 2 || linedefs > 32767) {
            std::fprintf(stderr, "make_big_wad: linedef count out of range\n");
            return 1;
        }
        return writeWad(argv[3], gridMap(static_cast<int>(linedefs))) ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "oneline") == 0) {
        return writeWad(argv[2], oneLineMap()) ? 0 : 1;
    }
    std::fprintf(stderr, "usage: make_big_wad directory N out.wad | limit out.wad | map N out.wad |"
                         " oneline out.wad\n");
    return 1;
}
