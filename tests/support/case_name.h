#pragma once
// A table case's text as the name of its parameterised test: letters and digits as they are,
// every other character '_'.

#include <cctype>
#include <string>

inline std::string caseName(std::string text) {
    for (char& ch : text) {
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    }
    return text;
}
