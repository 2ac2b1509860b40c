#include "fon_container.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

namespace {

constexpr size_t mzNewHeaderField = 0x3C; // 32: file offset of the NE header
constexpr size_t neOffset = 0x80;
constexpr size_t neHeaderSize = 0x40;
constexpr unsigned alignShift = 4; // resources start on 16-byte boundaries
constexpr unsigned typeFontDirectory = 0x8007;
constexpr unsigned typeFont = 0x8008;
constexpr unsigned numberedId = 0x8000;         // an ID with this bit is a number, not a name
constexpr unsigned flagsFontDirectory = 0x0050; // movable, preloaded
constexpr unsigned flagsFont = 0x1C30;          // movable, pure, discardable
constexpr size_t directoryHeaderCopy = 0x71;    // the header up to the face offset, + reserved

// A DOS program that says what the file is and ends: push cs; pop ds; mov dx, text;
// mov ah, 9; int 21h; mov ax, 4C01h; int 21h; the text, ended by '$', follows at 0x0E.
constexpr uint8_t stubCode[] = {0x0E, 0x1F, 0xBA, 0x0E, 0x00, 0xB4, 0x09,
                                0xCD, 0x21, 0xB8, 0x01, 0x4C, 0xCD, 0x21};
constexpr const char* stubText = "This is a font file, not a program.\r\n$";

Bytes dosStub() {
    Bytes out(neOffset, 0);
    out[0] = 'M';
    out[1] = 'Z';
    put16(out, 0x02, neOffset % 512); // bytes in the last 512-byte page
    put16(out, 0x04, 1);              // pages of the DOS image
    put16(out, 0x08, 4);              // header size in 16-byte paragraphs
    put16(out, 0x0C, 0xFFFF);         // most memory asked for
    put16(out, 0x10, 0xB8);           // initial stack pointer
    put16(out, 0x18, 0x40);           // relocation table offset, marking a new-style header
    put32(out, mzNewHeaderField, neOffset);
    std::copy(std::begin(stubCode), std::end(stubCode), out.begin() + 0x40);
    std::string text(stubText);
    std::copy(text.begin(), text.end(), out.begin() + 0x40 + sizeof stubCode);
    return out;
}

void padToAlignment(Bytes& out) {
    out.resize((out.size() + (1u << alignShift) - 1) & ~size_t{(1u << alignShift) - 1}, 0);
}

void appendName(Bytes& out, const std::string& name) {
    out.push_back(static_cast<uint8_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
}

// Each font: its resource number, a copy of its header and empty device and face names.
Bytes fontDirectory(const std::vector<Bytes>& fonts, const std::string& face) {
    Bytes out;
    append16(out, static_cast<unsigned>(fonts.size()));
    for (size_t i = 0; i < fonts.size(); ++i) {
        append16(out, static_cast<unsigned>(i + 1));
        out.insert(out.end(), fonts[i].begin(), fonts[i].begin() + directoryHeaderCopy - 4);
        out.insert(out.end(), 4, 0);
        appendText(out, "");
        appendText(out, face);
    }
    return out;
}

struct ResourceSlot {
    size_t entry; // where its table entry is
    const Bytes* bytes;
};

// Resource table entry: offset, length (alignment units), flags, ID, handle, usage.
void appendResourceEntry(Bytes& out, unsigned flags, unsigned id, std::vector<ResourceSlot>& slots,
                         const Bytes& bytes) {
    slots.push_back({out.size(), &bytes});
    out.resize(out.size() + 12, 0);
    put16(out, out.size() - 8, flags);
    put16(out, out.size() - 6, id);
}

} // namespace

Bytes buildFontFile(const std::vector<Bytes>& fonts, const std::string& face) {
    Bytes out = dosStub();
    Bytes directory = fontDirectory(fonts, face);
    std::string module = face;
    std::transform(module.begin(), module.end(), module.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });

    Bytes tables; // everything after the NE header, offsets relative to the NE header
    std::vector<ResourceSlot> slots;
    size_t resourceTable = neHeaderSize;
    append16(tables, alignShift);
    append16(tables, typeFontDirectory);
    append16(tables, 1);
    tables.insert(tables.end(), 4, 0);
    size_t directoryIdAt = tables.size() + 6;
    appendResourceEntry(tables, flagsFontDirectory, 0, slots, directory);
    append16(tables, typeFont);
    append16(tables, static_cast<unsigned>(fonts.size()));
    tables.insert(tables.end(), 4, 0);
    for (size_t i = 0; i < fonts.size(); ++i) {
        appendResourceEntry(tables, flagsFont, numberedId | static_cast<unsigned>(i + 1), slots,
                            fonts[i]);
    }
    append16(tables, 0);
    // The directory is known by name; names follow the types, counted from the table's start.
    put16(tables, directoryIdAt, static_cast<unsigned>(tables.size()));
    appendName(tables, "FONTDIR");
    tables.push_back(0);

    size_t residentNames = neHeaderSize + tables.size();
    appendName(tables, module);
    append16(tables, 0);
    tables.push_back(0);
    size_t moduleReferences = neHeaderSize + tables.size();
    size_t importedNames = moduleReferences;
    tables.push_back(0);
    size_t entryTable = neHeaderSize + tables.size();
    append16(tables, 0);
    size_t nonResidentNames = neHeaderSize + tables.size();
    appendName(tables, "FONTRES 100,96,96 : " + face);
    append16(tables, 0);
    tables.push_back(0);
    size_t nonResidentSize = neHeaderSize + tables.size() - nonResidentNames;

    Bytes ne(neHeaderSize, 0);
    ne[0] = 'N';
    ne[1] = 'E';
    put8(ne, 0x02, 5);                                        // linker version
    put16(ne, 0x04, static_cast<unsigned>(entryTable));       // entry table
    put16(ne, 0x06, 2);                                       // its length
    put16(ne, 0x0C, 0x8300);                                  // library module for Windows
    put16(ne, 0x20, static_cast<unsigned>(nonResidentSize));  // non-resident name table size
    put16(ne, 0x22, static_cast<unsigned>(resourceTable));    // segment table (no segments)
    put16(ne, 0x24, static_cast<unsigned>(resourceTable));    // resource table
    put16(ne, 0x26, static_cast<unsigned>(residentNames));    // resident name table
    put16(ne, 0x28, static_cast<unsigned>(moduleReferences)); // module reference table
    put16(ne, 0x2A, static_cast<unsigned>(importedNames));    // imported name table
    put32(ne, 0x2C, static_cast<uint32_t>(neOffset + nonResidentNames)); // from file start
    put16(ne, 0x32, alignShift);                                         // segment alignment
    put8(ne, 0x36, 2);                                                   // target system: Windows
    put16(ne, 0x3E, 0x0300);                                             // expected Windows version

    out.insert(out.end(), ne.begin(), ne.end());
    size_t tablesAt = out.size();
    out.insert(out.end(), tables.begin(), tables.end());
    for (const ResourceSlot& slot : slots) {
        padToAlignment(out);
        size_t entry = tablesAt + slot.entry;
        put16(out, entry, static_cast<unsigned>(out.size() >> alignShift));
        size_t units = (slot.bytes->size() + (1u << alignShift) - 1) >> alignShift;
        put16(out, entry + 2, static_cast<unsigned>(units));
        out.insert(out.end(), slot.bytes->begin(), slot.bytes->end());
    }
    padToAlignment(out);
    return out;
}
