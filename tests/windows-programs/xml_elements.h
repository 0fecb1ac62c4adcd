// The elements of a small XML document such as an application manifest, each with its path from
// the root, the default namespace in force for it, its attributes and its text. Enough XML for
// manifests: no DTD, no entities, no prefixed names.
#pragma once
#include <map>
#include <string>
#include <vector>

struct XmlElement {
    std::string path;  // "assembly/trustInfo/security"
    std::string ns;    // xmlns of the element or its nearest ancestor that has one
    std::map<std::string, std::string> attributes;
    std::string text;  // the character data directly inside it
};

// False (with a reason) when the document is not well formed: tags that do not nest, an
// unquoted or repeated attribute, more or less than one root element.
bool readXmlElements(const std::string& xml, std::vector<XmlElement>& elements, std::string& error);
