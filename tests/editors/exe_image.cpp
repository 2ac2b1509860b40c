#include "exe_image.h"

#include <sys/stat.h>

ExeBytes makeExeImage(const KnownExe& exe, uint8_t weapons, uint8_t keys, uint8_t nightmare) {
    ExeBytes bytes(static_cast<size_t>(exe.length));
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    auto at = [](int32_t position) { return static_cast<size_t>(position); };
    for (size_t i = 0; i < sizeof unpatchedStretch; ++i) {
        bytes[at(exe.weaponPosition) - 1 + i] = unpatchedStretch[i];
    }
    bytes[at(exe.weaponPosition)] = weapons;
    bytes[at(exe.keyPosition)] = keys;
    bytes[at(exe.nightmarePosition)] = nightmare;
    return bytes;
}

std::vector<size_t> differingOffsets(const ExeBytes& before, const ExeBytes& after) {
    std::vector<size_t> offsets;
    for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
        if (before[i] != after[i]) {
            offsets.push_back(i);
        }
    }
    return offsets;
}

void makeReadOnlyForAll(const std::string& folder, const std::string& file) {
    chmod(folder.c_str(), 0755);
    chmod(file.c_str(), 0444);
}
