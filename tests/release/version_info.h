// The version resource of a Windows program (VS_VERSIONINFO), read from its bytes: the numbers of
// the fixed part and every string of the string tables.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct VersionString {
    std::string table;  // the table's key: language and code page, "040904B0"
    std::string name;   // "ProductName"
    std::string value;  // UTF-8
};

struct VersionInfo {
    uint16_t fileVersion[4] = {};
    uint16_t productVersion[4] = {};
    uint32_t fileOs = 0, fileType = 0;
    std::vector<VersionString> strings;
    std::vector<uint32_t> translations;  // language in the low word, code page in the high word
};

// False (with a reason) when `resource` is not a well-formed VS_VERSIONINFO.
bool readVersionInfo(const std::vector<uint8_t>& resource, VersionInfo& info, std::string& error);
