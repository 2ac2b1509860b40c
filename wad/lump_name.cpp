#include "lump_name.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t episodeMissionLength = 4; // E1M1
constexpr size_t mapNumberLength = 5;      // MAP01
constexpr int decimalBase = 10;

// The name ends after length characters: at the field's end, or a NUL follows.
bool endsAfter(const char* name, size_t size, size_t length) {
    return length == size || name[length] == '\0';
}

// Digits of name from at on (below size): their value, and at left after them.
int readDigits(const char* name, size_t size, size_t& at) {
    int value = 0;
    for (; at < size && isDecimalDigit(name[at]); ++at) {
        value = value * decimalBase + (name[at] - '0');
    }
    return value;
}

} // namespace

bool lumpNameIs(const DirEntry& entry, const char* name) {
    size_t length = std::strlen(name);
    return length <= lumpNameSize && std::memcmp(entry.name, name, length) == 0 &&
           endsAfter(entry.name, lumpNameSize, length);
}

bool lumpNameStartsWith(const DirEntry& entry, const char* name) {
    size_t length = std::min(std::strlen(name), static_cast<size_t>(lumpNameSize));
    return std::memcmp(entry.name, name, length) == 0;
}

bool readEpisodeMission(const char* name, size_t size, EpisodeMission& found) {
    size_t at = 0;
    if (at == size || name[at++] != 'E') {
        return false;
    }
    size_t start = at;
    found.episode = readDigits(name, size, at);
    found.episodeDigits = static_cast<int>(at - start);
    if (found.episodeDigits == 0 || at == size || name[at++] != 'M') {
        return false;
    }
    start = at;
    found.mission = readDigits(name, size, at);
    found.missionDigits = static_cast<int>(at - start);
    return found.missionDigits > 0 && endsAfter(name, size, at);
}

bool isEpisodeMissionOfOneDigit(const DirEntry& entry) {
    const char* n = entry.name;
    return n[0] == 'E' && isDecimalDigit(n[1]) && n[2] == 'M' && isDecimalDigit(n[3]) &&
           endsAfter(n, lumpNameSize, episodeMissionLength);
}

bool isMapNumberMarker(const DirEntry& entry) {
    const char* n = entry.name;
    return n[0] == 'M' && n[1] == 'A' && n[2] == 'P' && isDecimalDigit(n[3]) &&
           isDecimalDigit(n[4]) && !(n[3] == '0' && n[4] == '0') &&
           endsAfter(n, lumpNameSize, mapNumberLength);
}

int mapNumberOfMarker(const DirEntry& entry) {
    return isMapNumberMarker(entry) ? (entry.name[3] - '0') * decimalBase + (entry.name[4] - '0')
                                    : 0;
}

std::string capitalName(const char* name) {
    std::string capitals = name;
    for (char& c : capitals) {
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return capitals;
}
