// Prints the version resource of each Windows program named on the command line, one line per
// field, for the release test to compare:
//   FILE: file version 1.0.0.0, product version 1.0.0.0, os 0x40004, type 1
//   FILE: 040904B0 ProductName: selfpatch
//   FILE: translation 0409 04B0
// Exit code 1 when a file cannot be read or has not exactly one well-formed version resource.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "version_info.h"
#include "windows-programs/pe_reader.h"

namespace {

std::string dotted(const uint16_t (&v)[4]) {
    return std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]) + "." + std::to_string(v[3]);
}

bool print(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PeContents contents;
    std::string error;
    if (!in.good() && !in.eof()) error = "cannot read it";
    else if (readPe(file, contents, error)) {
        std::vector<const PeResource*> versions;
        for (const PeResource& r : contents.resources)
            if (r.type == 16) versions.push_back(&r);
        VersionInfo info;
        if (versions.size() != 1 || versions[0]->id != 1)
            error = std::to_string(versions.size()) + " version resources, not one of id 1";
        else if (readVersionInfo(versions[0]->data, info, error)) {
            std::printf("%s: file version %s, product version %s, os 0x%X, type %u\n", path.c_str(),
                        dotted(info.fileVersion).c_str(), dotted(info.productVersion).c_str(),
                        static_cast<unsigned>(info.fileOs), static_cast<unsigned>(info.fileType));
            for (const VersionString& s : info.strings)
                std::printf("%s: %s %s: %s\n", path.c_str(), s.table.c_str(), s.name.c_str(), s.value.c_str());
            for (uint32_t t : info.translations)
                std::printf("%s: translation %04X %04X\n", path.c_str(), t & 0xFFFF, t >> 16);
            return true;
        }
    }
    std::printf("%s: %s\n", path.c_str(), error.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    bool ok = argc > 1;
    for (int i = 1; i < argc; ++i) ok = print(argv[i]) && ok;
    return ok ? 0 : 1;
}
