#include "svg_document.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cctype>
#include <cstdlib>

namespace {

std::map<std::string, std::string> attributesOf(xmlNode* node) {
    std::map<std::string, std::string> attributes;
    for (xmlAttr* attribute = node->properties; attribute != nullptr; attribute = attribute->next) {
        xmlChar* value = xmlNodeListGetString(node->doc, attribute->children, 1);
        attributes[reinterpret_cast<const char*>(attribute->name)] =
            value != nullptr ? reinterpret_cast<const char*>(value) : "";
        xmlFree(value);
    }
    return attributes;
}

void collect(xmlNode* first, const std::map<std::string, std::string>& around,
             std::vector<SvgElement>& into) {
    for (xmlNode* node = first; node != nullptr; node = node->next) {
        if (node->type == XML_ELEMENT_NODE) {
            SvgElement element{reinterpret_cast<const char*>(node->name), attributesOf(node), {}};
            element.inForce = element.attributes;
            element.inForce.insert(around.begin(), around.end());
            into.push_back(element);
            collect(node->children, element.inForce, into);
        }
    }
}

// One command's numbers from at, as many as it takes; false when they are not all there.
bool readNumbers(const char*& at, double* values, int count) {
    for (int i = 0; i < count; ++i) {
        while (*at == ' ' || *at == ',') {
            ++at;
        }
        char* end = nullptr;
        values[i] = std::strtod(at, &end);
        if (end == at) {
            return false;
        }
        at = end;
    }
    return true;
}

} // namespace

bool readSvgDocument(const std::string& path, SvgDocument& document) {
    xmlDoc* doc = xmlReadFile(path.c_str(), nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (doc == nullptr) {
        return false;
    }
    xmlNode* root = xmlDocGetRootElement(doc);
    document = SvgDocument{};
    if (root != nullptr) {
        document.rootName = reinterpret_cast<const char*>(root->name);
        document.root = attributesOf(root);
        collect(root->children, {}, document.elements);
    }
    xmlFreeDoc(doc);
    return root != nullptr;
}

std::vector<double> numbersIn(const std::string& text) {
    std::vector<double> numbers;
    const char* at = text.c_str();
    while (*at != '\0') {
        char* end = nullptr;
        double value = std::strtod(at, &end);
        if (end != at) {
            numbers.push_back(value);
            at = end;
        } else {
            ++at;
        }
    }
    return numbers;
}

std::vector<double> pathPoints(const std::string& d) {
    std::vector<double> points;
    double x = 0, y = 0, startX = 0, startY = 0;
    const char* at = d.c_str();
    char command = 0;
    for (;;) {
        while (*at == ' ' || *at == ',') {
            ++at;
        }
        if (*at == '\0') {
            return points;
        }
        if (std::isalpha(static_cast<unsigned char>(*at))) {
            command = *at++;
        }
        bool relative = std::islower(static_cast<unsigned char>(command)) != 0;
        char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
        double v[2] = {0, 0};
        if (upper == 'Z') {
            x = startX;
            y = startY;
            continue;
        }
        int count = upper == 'M' || upper == 'L' ? 2 : upper == 'H' || upper == 'V' ? 1 : 0;
        if (count == 0 || !readNumbers(at, v, count)) {
            return {};
        }
        if (upper == 'H') {
            x = relative ? x + v[0] : v[0];
        } else if (upper == 'V') {
            y = relative ? y + v[0] : v[0];
        } else {
            x = relative ? x + v[0] : v[0];
            y = relative ? y + v[1] : v[1];
        }
        if (upper == 'M') {
            startX = x;
            startY = y;
        }
        points.insert(points.end(), {x, y});
    }
}
