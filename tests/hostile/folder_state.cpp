#include "folder_state.h"

#include "temp_dir.h"

#include <sys/stat.h>

namespace {

constexpr int64_t keptBytesLimit = 16 << 20; // larger files are compared by length and time

char kindOf(mode_t mode) {
    if (S_ISREG(mode)) {
        return 'f';
    }
    if (S_ISDIR(mode)) {
        return 'd';
    }
    if (S_ISLNK(mode)) {
        return 'l';
    }
    if (S_ISFIFO(mode)) {
        return 'p';
    }
    return S_ISSOCK(mode) ? 's' : '?';
}

} // namespace

FolderState folderState(const std::string& folder) {
    FolderState state;
    for (const std::string& name : listFolder(folder)) {
        std::string path = folder + "/" + name;
        struct stat info {};
        lstat(path.c_str(), &info);
        EntryState entry{kindOf(info.st_mode),
                         info.st_size,
                         info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec,
                         {}};
        if (entry.kind == 'f' && entry.length <= keptBytesLimit) {
            entry.bytes = readFileBytes(path);
        }
        state[name] = entry;
    }
    return state;
}

std::string folderDifferences(const FolderState& expected, const FolderState& actual) {
    std::string differences;
    for (const auto& [name, entry] : expected) {
        auto found = actual.find(name);
        if (found == actual.end()) {
            differences += name + " is gone\n";
        } else if (!(found->second == entry)) {
            differences += name + " differs\n";
        }
    }
    for (const auto& entry : actual) {
        if (expected.find(entry.first) == expected.end()) {
            differences += entry.first + " appeared\n";
        }
    }
    return differences;
}
