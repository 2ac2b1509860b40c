#pragma once
// Builds WAD files in a few lines: lumps by name and bytes, the directory at the end or right
// after the header, and any header field overridden. Names of 8 characters get no NUL.

#include "wad_records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// The lumps that follow a map marker, in the order the game's own files give them.
inline constexpr const char* mapLumpNames[] = {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES",
                                               "SEGS",   "SSECTORS", "NODES",    "SECTORS",
                                               "REJECT", "BLOCKMAP"};

class WadWriter {
  public:
    WadWriter& identification(const std::string& fourLetters);
    // A lump whose data is stored in the file.
    WadWriter& lump(const std::string& name, const Bytes& data = {});
    // A directory entry with the position and size given, and no data of its own.
    WadWriter& entry(const std::string& name, int32_t filePos, int32_t size);
    // The lumps of one map in the usual order, with empty lumps where no data is given.
    WadWriter& map(const std::string& marker, const Bytes& things, const Bytes& linedefs,
                   const Bytes& vertexes);
    // The same with a BEHAVIOR lump after BLOCKMAP: a map of the Hexen format.
    WadWriter& hexenMap(const std::string& marker, const Bytes& things, const Bytes& linedefs,
                        const Bytes& vertexes);
    // A text-format map: the marker, TEXTMAP holding the text, ENDMAP.
    WadWriter& textMap(const std::string& marker, const std::string& textmap);
    WadWriter& directoryFirst(bool first = true);
    WadWriter& lumpCount(int32_t count);
    WadWriter& directoryOffset(int32_t offset);

    Bytes bytes() const;
    // False when the file cannot be created or written in full.
    bool write(const std::string& path) const;

  private:
    struct Lump {
        std::string name;
        Bytes data;
        std::optional<int32_t> filePos;
        int32_t size = 0;
    };
    std::string identification_ = "PWAD";
    std::vector<Lump> lumps_;
    bool directoryFirst_ = false;
    std::optional<int32_t> lumpCount_;
    std::optional<int32_t> directoryOffset_;
};

Bytes encodeThings(const std::vector<ThingRecord>& things);
Bytes encodeLinedefs(const std::vector<LinedefRecord>& lines);
Bytes encodeHexenThings(const std::vector<HexenThingRecord>& things);
Bytes encodeHexenLinedefs(const std::vector<HexenLinedefRecord>& lines);
Bytes encodeVertexes(const std::vector<VertexRecord>& vertexes);
void appendLE16(Bytes& out, uint16_t value);
void appendLE32(Bytes& out, uint32_t value);
// Creates or truncates the file and writes the bytes; false when any step fails.
bool writeBytes(const std::string& path, const Bytes& bytes);
