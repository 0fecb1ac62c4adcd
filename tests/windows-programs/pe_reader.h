// What the Windows build's programs carry, read from their files: the DLLs they import and their
// resources. Only as much of the PE32 format as that needs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct PeResource {
    uint32_t type = 0, id = 0, language = 0;
    std::vector<uint8_t> data;
};

struct PeContents {
    std::vector<std::string> imports;     // DLL names as the import directory spells them
    std::vector<PeResource> resources;    // those with numeric type and id
};

// False (with a reason) when the file is not a PE32 image or a directory lies outside it.
bool readPe(const std::vector<uint8_t>& file, PeContents& contents, std::string& error);
