#pragma once
// An SVG file read with an XML parser, for the export tests: the root's attributes and every
// element below it in document order.

#include <map>
#include <string>
#include <vector>

struct SvgElement {
    std::string name;
    std::map<std::string, std::string> attributes;
    // The attributes in force: its own over those of the groups around it.
    std::map<std::string, std::string> inForce;
};

struct SvgDocument {
    std::string rootName;
    std::map<std::string, std::string> root;
    std::vector<SvgElement> elements;
};

// False when the file is not well-formed XML.
bool readSvgDocument(const std::string& path, SvgDocument& document);

// The numbers of an attribute such as a path's d or a viewBox, commands and separators skipped.
std::vector<double> numbersIn(const std::string& text);
// A path's points in absolute coordinates, x and y of each command's end (of M, L, H and V and
// their relative forms; Z adds none); empty for a command outside these.
std::vector<double> pathPoints(const std::string& d);
