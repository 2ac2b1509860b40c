#include "lump_locator.h"

#include "directory_walk.h"
#include "lump_name.h"
#include "shown_text.h"
#include "viewer_state.h"

#include <cstdio>
#include <cstdlib>

LevelLumps levelLumps;
uint8_t* vertexBuffer = nullptr;
int32_t vertexBufferSize = 0;

char levelId[levelIdSize];
int32_t locatedMarkerIndex = -1;

namespace {

struct LevelLumpName {
    const char* name; // an entry is recognised when its name begins with this
    LumpLocation LevelLumps::*member;
};

// In the order in which each entry is tested.
constexpr LevelLumpName levelLumpNames[] = {
    {"THINGS", &LevelLumps::things},     {"LINEDEFS", &LevelLumps::linedefs},
    {"SIDEDEFS", &LevelLumps::sidedefs}, {"VERTEXES", &LevelLumps::vertexes},
    {"SSECTORS", &LevelLumps::ssectors}, {"NODES", &LevelLumps::nodes},
    {"SECTORS", &LevelLumps::sectors},   {"REJECT", &LevelLumps::reject},
    {"BLOCKMAP", &LevelLumps::blockmap},
};

constexpr int levelLumpCount = sizeof levelLumpNames / sizeof levelLumpNames[0];

constexpr int decimalBase = 10;

char digitOf(int16_t number) {
    return static_cast<char>('0' + number % decimalBase);
}

// Stores and reports every level lump name the entry begins with; returns how many.
int recordLevelLumps(const DirEntry& entry) {
    int finds = 0;
    for (const LevelLumpName& lump : levelLumpNames) {
        if (!lumpNameStartsWith(entry, lump.name)) {
            continue;
        }
        levelLumps.*lump.member = {entry.filePos, entry.size};
        printFoundLine(lump.name, entry);
        ++finds;
    }
    return finds;
}

// The walk for the first entry whose name begins with marker.
void locateMarkerLumps(const char* marker) {
    size_t markerLength = std::min(std::strlen(marker), size_t{lumpNameSize});
    locatedMarkerIndex = -1;
    std::printf("Searching for LevelID: %s...", marker);
    int finds = 0;
    forEachDirEntry(wadFile, [&](DirWalk&, int32_t index, const DirEntry& entry) {
        if (locatedMarkerIndex < 0) {
            if (std::memcmp(entry.name, marker, markerLength) == 0) {
                locatedMarkerIndex = index;
                std::printf("Found!\n");
            }
            return WalkStep::next;
        }
        finds += recordLevelLumps(entry);
        return finds < levelLumpCount ? WalkStep::next : WalkStep::stop;
    });
}

} // namespace

void locateLevelLumps(int16_t episode, int16_t mission) {
    // "E%dM%d" of one-digit numbers, which the menu's checks guarantee.
    const char id[] = {'E', digitOf(episode), 'M', digitOf(mission), '\0'};
    static_assert(sizeof id == sizeof levelId);
    std::memcpy(levelId, id, sizeof id);
    locateMarkerLumps(levelId);
}

void printFoundLine(const char* name, const DirEntry& entry) {
    std::printf("Found %s,\tStart %ld,\tLength %ld\n", shownText(stdout, name).text(),
                static_cast<long>(entry.filePos), static_cast<long>(entry.size));
}

bool loadVertices(LumpReport report) {
    return loadVertexLump(levelLumps.vertexes, report);
}

bool loadVertexLump(LumpLocation lump, LumpReport report) {
    bool printed = report == LumpReport::printed;
    uint8_t* buffer = nullptr;
    if (lump.size >= 0 && lump.size <= vertexBufferLimit) {
        // Zeroed, so what a short read does not reach holds no stale bytes.
        buffer = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(lump.size) + 1, 1));
    }
    if (buffer == nullptr) {
        if (printed) {
            std::printf("Can't read vertexes\n");
        }
        return false;
    }
    vertexBuffer = buffer;
    vertexBufferSize = lump.size;
    size_t wanted = static_cast<size_t>(lumpBytesInFile(wadFile, lump));
    size_t got = 0;
    if (wanted > 0 && seekLump(wadFile, lump)) {
        got = std::fread(vertexBuffer, 1, wanted, wadFile.stream);
    }
    if (got < static_cast<size_t>(lump.size) && printed) {
        std::printf("Can't read vertexes\n");
    }
    return true;
}

void freeVertices() {
    std::free(vertexBuffer);
    vertexBuffer = nullptr;
    vertexBufferSize = 0;
}

uint32_t vertexBufferCount() {
    return vertexBuffer == nullptr ? 0 : static_cast<uint32_t>(vertexBufferSize) / vertexRecordSize;
}
