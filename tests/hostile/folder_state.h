#pragma once
// What a folder holds, to compare before and after a run: every entry's kind, and a regular
// file's length, modification time and (for all but huge files) its bytes.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct EntryState {
    char kind; // 'f' regular file, 'd' folder, 'l' symbolic link, 'p' FIFO, 's' socket, '?' other
    int64_t length;
    int64_t modifiedNs;
    std::vector<uint8_t> bytes; // empty for a file over the size whose bytes are kept

    bool operator==(const EntryState&) const = default;
};

using FolderState = std::map<std::string, EntryState>;

FolderState folderState(const std::string& folder);
// Lines naming every entry that differs between the two, empty when none does.
std::string folderDifferences(const FolderState& expected, const FolderState& actual);
