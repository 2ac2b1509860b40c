#include "wad_writer.h"

#include <cstdio>
#include <string_view>

WadWriter& WadWriter::identification(const std::string& fourLetters) {
    identification_ = fourLetters;
    return *this;
}

WadWriter& WadWriter::lump(const std::string& name, const Bytes& data) {
    lumps_.push_back({name, data, std::nullopt, static_cast<int32_t>(data.size())});
    return *this;
}

WadWriter& WadWriter::entry(const std::string& name, int32_t filePos, int32_t size) {
    lumps_.push_back({name, {}, filePos, size});
    return *this;
}

namespace {

const Bytes& mapLumpData(std::string_view name, const Bytes& things, const Bytes& linedefs,
                         const Bytes& vertexes) {
    static const Bytes none;
    if (name == "THINGS") {
        return things;
    }
    if (name == "LINEDEFS") {
        return linedefs;
    }
    return name == "VERTEXES" ? vertexes : none;
}

} // namespace

WadWriter& WadWriter::map(const std::string& marker, const Bytes& things, const Bytes& linedefs,
                          const Bytes& vertexes) {
    lump(marker);
    for (const char* name : mapLumpNames) {
        lump(name, mapLumpData(name, things, linedefs, vertexes));
    }
    return *this;
}

WadWriter& WadWriter::directoryFirst(bool first) {
    directoryFirst_ = first;
    return *this;
}

WadWriter& WadWriter::lumpCount(int32_t count) {
    lumpCount_ = count;
    return *this;
}

WadWriter& WadWriter::directoryOffset(int32_t offset) {
    directoryOffset_ = offset;
    return *this;
}

Bytes WadWriter::bytes() const {
    size_t directorySize = lumps_.size() * dirEntrySize;
    size_t dataStart = wadHeaderSize + (directoryFirst_ ? directorySize : 0);
    Bytes data;
    std::vector<int32_t> positions;
    for (const Lump& lump : lumps_) {
        positions.push_back(lump.filePos.value_or(static_cast<int32_t>(dataStart + data.size())));
        data.insert(data.end(), lump.data.begin(), lump.data.end());
    }
    size_t directoryAt = directoryFirst_ ? wadHeaderSize : dataStart + data.size();

    Bytes out(identification_.begin(), identification_.end());
    out.resize(4, 0);
    appendLE32(out,
               static_cast<uint32_t>(lumpCount_.value_or(static_cast<int32_t>(lumps_.size()))));
    appendLE32(out,
               static_cast<uint32_t>(directoryOffset_.value_or(static_cast<int32_t>(directoryAt))));
    Bytes directory;
    for (size_t i = 0; i < lumps_.size(); ++i) {
        appendLE32(directory, static_cast<uint32_t>(positions[i]));
        appendLE32(directory, static_cast<uint32_t>(lumps_[i].size));
        std::string name = lumps_[i].name.substr(0, lumpNameSize);
        name.resize(lumpNameSize, '\0');
        directory.insert(directory.end(), name.begin(), name.end());
    }
    if (directoryFirst_) {
        out.insert(out.end(), directory.begin(), directory.end());
        out.insert(out.end(), data.begin(), data.end());
    } else {
        out.insert(out.end(), data.begin(), data.end());
        out.insert(out.end(), directory.begin(), directory.end());
    }
    return out;
}

bool WadWriter::write(const std::string& path) const {
    return writeBytes(path, bytes());
}

bool writeBytes(const std::string& path, const Bytes& bytes) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    // An empty vector may hold no buffer at all, which fwrite must not be handed.
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && ok;
}

void appendLE16(Bytes& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void appendLE32(Bytes& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<uint8_t>((value >> shift) & 0xFF));
    }
}

Bytes encodeThings(const std::vector<ThingRecord>& things) {
    Bytes out;
    for (const ThingRecord& t : things) {
        for (uint16_t field :
             {uint16_t(t.x), uint16_t(t.y), uint16_t(t.angle), uint16_t(t.type), t.flags}) {
            appendLE16(out, field);
        }
    }
    return out;
}

Bytes encodeLinedefs(const std::vector<LinedefRecord>& lines) {
    Bytes out;
    for (const LinedefRecord& l : lines) {
        for (uint16_t field :
             {l.startVertex, l.endVertex, l.flags, uint16_t(l.special), uint16_t(l.tag),
              uint16_t(l.rightSidedef), uint16_t(l.leftSidedef)}) {
            appendLE16(out, field);
        }
    }
    return out;
}

Bytes encodeVertexes(const std::vector<VertexRecord>& vertexes) {
    Bytes out;
    for (const VertexRecord& v : vertexes) {
        appendLE16(out, uint16_t(v.x));
        appendLE16(out, uint16_t(v.y));
    }
    return out;
}

Bytes encodeHexenThings(const std::vector<HexenThingRecord>& things) {
    Bytes out;
    for (const HexenThingRecord& t : things) {
        for (uint16_t field : {uint16_t(t.tid), uint16_t(t.x), uint16_t(t.y), uint16_t(t.height),
                               uint16_t(t.angle), uint16_t(t.type), t.flags}) {
            appendLE16(out, field);
        }
        out.push_back(t.special);
        out.insert(out.end(), 5, 0); // the special's arguments
    }
    return out;
}

Bytes encodeHexenLinedefs(const std::vector<HexenLinedefRecord>& lines) {
    Bytes out;
    for (const HexenLinedefRecord& l : lines) {
        for (uint16_t field : {l.startVertex, l.endVertex, l.flags}) {
            appendLE16(out, field);
        }
        out.push_back(l.special);
        out.insert(out.end(), 5, 0); // the special's arguments
        appendLE16(out, 0);          // right sidedef
        appendLE16(out, 0xFFFF);     // no left sidedef
    }
    return out;
}

WadWriter& WadWriter::hexenMap(const std::string& marker, const Bytes& things,
                               const Bytes& linedefs, const Bytes& vertexes) {
    map(marker, things, linedefs, vertexes);
    return lump("BEHAVIOR", {'A', 'C', 'S', 0});
}

WadWriter& WadWriter::textMap(const std::string& marker, const std::string& textmap) {
    lump(marker);
    lump("TEXTMAP", Bytes(textmap.begin(), textmap.end()));
    return lump("ENDMAP");
}
