#include "svg_document.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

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

void collect(xmlNode* first, std::vector<SvgElement>& into) {
    for (xmlNode* node = first; node != nullptr; node = node->next) {
        if (node->type == XML_ELEMENT_NODE) {
            into.push_back({reinterpret_cast<const char*>(node->name), attributesOf(node)});
            collect(node->children, into);
        }
    }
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
        collect(root->children, document.elements);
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
