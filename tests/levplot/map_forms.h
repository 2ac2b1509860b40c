#pragma once
// One small map written in each format: Doom's records, Hexen's records, and a TEXTMAP, with
// the exit labels each format has and things that a single-player game at skill 4 shows or not.

#include "wad_writer.h"

#include <initializer_list>
#include <string>
#include <vector>

struct FormLine {
    uint16_t from, to, flags;
    int16_t doomSpecial;  // 11 and 51 are Doom's exits
    uint8_t hexenSpecial; // 243 and 244 are Hexen's
};

// A box with a line of each flag colour; two of them carry the exit labels.
inline const std::vector<VertexRecord> formVertexes = {
    {0, 0},     {800, 0},   {800, 600}, {0, 600},   {100, 100}, {700, 100},
    {100, 300}, {700, 300}, {100, 500}, {700, 500}, {400, 50},  {400, 550}};
inline const std::vector<FormLine> formLines = {
    {0, 1, 0x01, 0, 0},    {1, 2, 0x01, 0, 0},    {2, 3, 0x01, 0, 0}, {3, 0, 0x01, 0, 0},
    {4, 5, 0x04, 11, 243}, {6, 7, 0x20, 51, 244}, {8, 9, 0x80, 0, 0}, {10, 11, 0x12, 0, 0},
};

// Position, type, and whether the picture shows it (skill 4, single player).
struct FormThing {
    int16_t x, y, type;
    bool shown;
};
inline const std::vector<FormThing> formThings = {
    {200, 200, 1, true}, {600, 200, 3001, true}, {300, 400, 3004, false}, {500, 400, 2001, false}};

inline Bytes doomFormThings() {
    std::vector<ThingRecord> things;
    for (const FormThing& t : formThings) {
        // Not shown: present at skill 4 only in multiplayer games.
        things.push_back({t.x, t.y, 0, t.type, uint16_t(t.shown ? 0x07 : 0x17)});
    }
    return encodeThings(things);
}

inline Bytes doomFormLines(bool labelled = true) {
    std::vector<LinedefRecord> lines;
    for (const FormLine& l : formLines) {
        lines.push_back({l.from, l.to, l.flags, int16_t(labelled ? l.doomSpecial : 0), 0, 0, -1});
    }
    return encodeLinedefs(lines);
}

inline Bytes hexenFormThings() {
    std::vector<HexenThingRecord> things;
    int16_t tid = 0;
    for (const FormThing& t : formThings) {
        // Not shown: present at skill 4 in cooperative and deathmatch games only.
        things.push_back({tid++, t.x, t.y, 0, 0, t.type, uint16_t(t.shown ? 0x107 : 0x607), 0});
    }
    return encodeHexenThings(things);
}

// Hexen's own exits, or Doom's numbers, which label nothing in this format.
inline Bytes hexenFormLines(bool hexenExits = true) {
    std::vector<HexenLinedefRecord> lines;
    for (const FormLine& l : formLines) {
        auto doom = static_cast<uint8_t>(l.doomSpecial);
        lines.push_back({l.from, l.to, l.flags, hexenExits ? l.hexenSpecial : doom});
    }
    return encodeHexenLinedefs(lines);
}

inline const char* const udmfFlagKeys[] = {"blocking",   "blockmonsters", "twosided",
                                           "dontpegtop", "dontpegbottom", "secret",
                                           "blocksound", "dontdraw"};

// The map as a TEXTMAP of the namespace, with Doom's or Hexen's exit numbers.
inline std::string udmfFormText(const std::string& nameSpace, bool hexenExits) {
    std::string text = "namespace = \"" + nameSpace + "\";\n";
    for (const VertexRecord& v : formVertexes) {
        text += "vertex { x = " + std::to_string(v.x) + ".0; y = " + std::to_string(v.y) + "; }\n";
    }
    for (const FormLine& l : formLines) {
        text += "linedef { v1 = " + std::to_string(l.from) + "; v2 = " + std::to_string(l.to) +
                "; sidefront = 0;";
        for (int bit = 0; bit < 8; ++bit) {
            if ((l.flags >> bit) & 1) {
                text += std::string(" ") + udmfFlagKeys[bit] + " = true;";
            }
        }
        int special = hexenExits ? l.hexenSpecial : l.doomSpecial;
        text += special != 0 ? " special = " + std::to_string(special) + "; }\n" : " }\n";
    }
    for (const FormThing& t : formThings) {
        text += "thing { x = " + std::to_string(t.x) + "; y = " + std::to_string(t.y) +
                "; type = " + std::to_string(t.type) + "; skill1 = true; skill4 = true; " +
                (t.shown ? "single = true; }\n" : "coop = true; }\n");
    }
    return text;
}

// SECTORS records of 26 bytes holding only their specials, at byte 22 as the format lays them.
inline Bytes sectorsWith(std::initializer_list<int16_t> specials) {
    Bytes out;
    for (int16_t special : specials) {
        Bytes sector(26, 0);
        sector[22] = static_cast<uint8_t>(special & 0xFF);
        sector[23] = static_cast<uint8_t>((special >> 8) & 0xFF);
        out.insert(out.end(), sector.begin(), sector.end());
    }
    return out;
}
