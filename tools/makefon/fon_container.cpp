#include "fon_container.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

namespace {

constexpr size_t neOffset = 0x80;
constexpr unsigned alignShift = 4;              // resources start on 16-byte boundaries
constexpr unsigned flagsFontDirectory = 0x0050; // movable, preloaded
constexpr unsigned flagsFont = 0x1C30;          // movable, pure, discardable
constexpr unsigned linkerVersion = 5;
constexpr unsigned moduleFlagsWindowsLibrary = 0x8300; // a library module for Windows
constexpr unsigned targetSystemWindows = 2;
constexpr unsigned expectedWindowsVersion = 0x0300;
constexpr size_t directoryHeaderCopy = 0x71; // the header up to the face offset, + reserved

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
    putField(out, mzNeHeaderOffset, neOffset);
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
    size_t entry = out.size();
    slots.push_back({entry, &bytes});
    out.resize(entry + resourceEntrySize, 0);
    putField(out, resourceFlags, flags, entry);
    putField(out, resourceId, id, entry);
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
    append16(tables, resourceTypeFontDirectory);
    append16(tables, 1);
    tables.insert(tables.end(), 4, 0);
    size_t directoryIdAt = tables.size() + resourceId.offset;
    appendResourceEntry(tables, flagsFontDirectory, 0, slots, directory);
    append16(tables, resourceTypeFont);
    append16(tables, static_cast<unsigned>(fonts.size()));
    tables.insert(tables.end(), 4, 0);
    for (size_t i = 0; i < fonts.size(); ++i) {
        appendResourceEntry(tables, flagsFont, resourceNumberedId | static_cast<unsigned>(i + 1),
                            slots, fonts[i]);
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
    putField(ne, neLinkerVersion, linkerVersion);
    putField(ne, neEntryTable, static_cast<unsigned>(entryTable));
    putField(ne, neEntryTableSize, 2); // the empty entry table
    putField(ne, neModuleFlags, moduleFlagsWindowsLibrary);
    putField(ne, neNonResidentNamesSize, static_cast<unsigned>(nonResidentSize));
    putField(ne, neSegmentTable, static_cast<unsigned>(resourceTable)); // no segments
    putField(ne, neResourceTable, static_cast<unsigned>(resourceTable));
    putField(ne, neResidentNames, static_cast<unsigned>(residentNames));
    putField(ne, neModuleReferences, static_cast<unsigned>(moduleReferences));
    putField(ne, neImportedNames, static_cast<unsigned>(importedNames));
    putField(ne, neNonResidentNames, static_cast<uint32_t>(neOffset + nonResidentNames));
    putField(ne, neSegmentAlignment, alignShift);
    putField(ne, neTargetSystem, targetSystemWindows);
    putField(ne, neWindowsVersion, expectedWindowsVersion);

    out.insert(out.end(), ne.begin(), ne.end());
    size_t tablesAt = out.size();
    out.insert(out.end(), tables.begin(), tables.end());
    for (const ResourceSlot& slot : slots) {
        padToAlignment(out);
        size_t entry = tablesAt + slot.entry;
        putField(out, resourceOffset, static_cast<unsigned>(out.size() >> alignShift), entry);
        size_t units = (slot.bytes->size() + (1u << alignShift) - 1) >> alignShift;
        putField(out, resourceLength, static_cast<unsigned>(units), entry);
        out.insert(out.end(), slot.bytes->begin(), slot.bytes->end());
    }
    padToAlignment(out);
    return out;
}
