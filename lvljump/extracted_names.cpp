#include "extracted_names.h"

#include "maps_member.h"

#include <algorithm>
#include <strings.h>

namespace {

constexpr char safeByte = '_';
constexpr unsigned char firstPrintable = 0x20;
constexpr unsigned char deleteCode = 0x7F;
constexpr size_t suffixSize = 4; // ".wad", which every member name ends in

std::string safeName(const std::string& memberName) {
    std::string name = lastNamePart(memberName);
    for (char& c : name) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < firstPrintable || byte == deleteCode) {
            c = safeByte;
        }
    }
    if (!name.empty() && name[0] == '-') {
        name[0] = safeByte;
    }
    return name;
}

bool taken(const std::vector<std::string>& names, const std::string& name) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& other) {
        return strcasecmp(other.c_str(), name.c_str()) == 0;
    });
}

} // namespace

std::vector<std::string> extractedNames(const std::vector<std::string>& memberNames) {
    std::vector<std::string> names;
    for (const std::string& member : memberNames) {
        std::string name = safeName(member);
        size_t stem = name.size() >= suffixSize ? name.size() - suffixSize : name.size();
        std::string candidate = name;
        for (int count = 2; taken(names, candidate); ++count) {
            candidate = name.substr(0, stem) + "~" + std::to_string(count) + name.substr(stem);
        }
        names.push_back(candidate);
    }
    return names;
}
