#include "maps_member.h"

#include <strings.h>

namespace {

constexpr const char* wadSuffix = ".wad";
constexpr size_t wadSuffixSize = 4;
constexpr const char* mapsFolder = "maps/";
constexpr size_t mapsFolderSize = 5;

char capital(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

bool hasWadSuffix(const std::string& name) {
    return name.size() >= wadSuffixSize &&
           strcasecmp(name.c_str() + name.size() - wadSuffixSize, wadSuffix) == 0;
}

std::string mapNameOfMember(const std::string& name) {
    if (name.size() <= mapsFolderSize ||
        strncasecmp(name.c_str(), mapsFolder, mapsFolderSize) != 0 || !hasWadSuffix(name)) {
        return {};
    }
    std::string file = name.substr(mapsFolderSize, name.size() - mapsFolderSize - wadSuffixSize);
    if (file.empty() || file.size() > mapNameLimit || file.find('/') != std::string::npos) {
        return {};
    }
    for (char& c : file) {
        c = capital(c);
    }
    return file;
}

std::string lastNamePart(const std::string& name) {
    size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}
