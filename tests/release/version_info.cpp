#include "version_info.h"

#include <cstring>

namespace {

// One node of the resource: wLength, wValueLength, wType, a UTF-16 key, the value, the children;
// each part begins on a 32-bit boundary of the resource.
struct Node {
    size_t start = 0, end = 0;
    std::string key;
    size_t value = 0, valueBytes = 0;
    size_t children = 0;
};

uint16_t word(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

size_t aligned(size_t at) { return (at + 3) & ~size_t{3}; }

// UTF-16 code units below 0x800 as UTF-8: enough for the texts of a version resource.
std::string narrow(const std::vector<uint8_t>& b, size_t at, size_t end, size_t& after) {
    std::string out;
    for (; at + 1 < end; at += 2) {
        const uint16_t c = word(b, at);
        if (c == 0) {
            after = at + 2;
            return out;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    after = end;
    return out;
}

bool readNode(const std::vector<uint8_t>& b, size_t at, size_t limit, Node& node, std::string& error) {
    if (at + 6 > limit) return (error = "a node runs past its parent", false);
    const uint16_t length = word(b, at), valueLength = word(b, at + 2), type = word(b, at + 4);
    if (length < 6 || at + length > limit) return (error = "a node's length runs past its parent", false);
    node.start = at;
    node.end = at + length;
    size_t after = 0;
    node.key = narrow(b, at + 6, node.end, after);
    node.value = aligned(after);
    node.valueBytes = type == 1 ? valueLength * size_t{2} : valueLength;
    if (node.value + node.valueBytes > node.end) return (error = "the value of " + node.key + " runs past it", false);
    node.children = aligned(node.value + node.valueBytes);
    return true;
}

template <class Visit>
bool eachChild(const std::vector<uint8_t>& b, const Node& parent, std::string& error, Visit visit) {
    for (size_t at = parent.children; at < parent.end;) {
        Node child;
        if (!readNode(b, at, parent.end, child, error) || !visit(child)) return false;
        at = aligned(child.end);
    }
    return true;
}

}  // namespace

bool readVersionInfo(const std::vector<uint8_t>& b, VersionInfo& info, std::string& error) {
    Node root;
    if (!readNode(b, 0, b.size(), root, error)) return false;
    if (root.key != "VS_VERSION_INFO" || root.valueBytes != 52) return (error = "no VS_VERSION_INFO", false);
    uint32_t fixed[13];
    // The fixed part's words are little-endian, as on the build machine.
    std::memcpy(fixed, b.data() + root.value, sizeof fixed);
    if (fixed[0] != 0xFEEF04BD) return (error = "the fixed part lacks its signature", false);
    const uint32_t numbers[4] = {fixed[2], fixed[3], fixed[4], fixed[5]};
    for (int i = 0; i < 2; ++i) {
        uint16_t* version = i == 0 ? info.fileVersion : info.productVersion;
        version[0] = static_cast<uint16_t>(numbers[2 * i] >> 16);
        version[1] = static_cast<uint16_t>(numbers[2 * i]);
        version[2] = static_cast<uint16_t>(numbers[2 * i + 1] >> 16);
        version[3] = static_cast<uint16_t>(numbers[2 * i + 1]);
    }
    info.fileOs = fixed[8];
    info.fileType = fixed[9];
    return eachChild(b, root, error, [&](const Node& block) {
        if (block.key == "StringFileInfo")
            return eachChild(b, block, error, [&](const Node& table) {
                return eachChild(b, table, error, [&](const Node& entry) {
                    size_t after = 0;
                    info.strings.push_back({table.key, entry.key, narrow(b, entry.value, entry.end, after)});
                    return true;
                });
            });
        if (block.key == "VarFileInfo")
            return eachChild(b, block, error, [&](const Node& var) {
                for (size_t at = var.value; at + 4 <= var.value + var.valueBytes; at += 4)
                    info.translations.push_back(word(b, at) | static_cast<uint32_t>(word(b, at + 2)) << 16);
                return true;
            });
        error = "an unknown block " + block.key;
        return false;
    });
}
