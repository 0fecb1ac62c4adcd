// manyrecords COUNT FOLDER
//
// Writes into FOLDER an IPS patch of COUNT one-byte data records (patch.ips, from "PATCH" to
// "EOF"), the 1 MB target it is meant for (data.bin) and what applying it must leave
// (expected.bin). Record i writes one byte at 5 * i, so up to 3,355,443 records fit below the
// format's highest offset; the target grows to the last of them, with zero bytes in the gaps.
// Exit status 0 on success, 1 on any error (with the reason on stderr).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "patch/ips.h"
#include "patch/ips_writer.h"

namespace {

constexpr uint32_t stride = 5;
constexpr size_t targetSize = size_t{1} << 20;

uint8_t valueOf(uint32_t i) { return static_cast<uint8_t>(i * 7 + 1); }

bool write(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) std::fprintf(stderr, "manyrecords: cannot write %s\n", path.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: manyrecords COUNT FOLDER\n", stderr);
        return 1;
    }
    const unsigned long count = std::strtoul(argv[1], nullptr, 10);
    if (count == 0 || count > patch::maxOffset / stride + 1) {
        std::fprintf(stderr, "manyrecords: COUNT must be 1 to %u\n", patch::maxOffset / stride + 1);
        return 1;
    }
    const std::string folder = argv[2];

    std::vector<uint8_t> original(targetSize);
    for (size_t i = 0; i < original.size(); ++i) original[i] = static_cast<uint8_t>(i * 13 + 5);
    std::vector<uint8_t> expected = original;
    std::vector<uint8_t> patch;
    patch.reserve(count * 6 + 8);
    patch::appendHeader(patch);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t offset = i * stride;
        const uint8_t value = valueOf(i);
        if (!patch::appendData(patch, offset, &value, 1)) {
            std::fprintf(stderr, "manyrecords: no record can start at %u\n", offset);
            return 1;
        }
        if (expected.size() <= offset) expected.resize(offset + 1, 0);
        expected[offset] = value;
    }
    patch::appendEnd(patch);
    return write(folder + "/patch.ips", patch) && write(folder + "/data.bin", original) &&
                   write(folder + "/expected.bin", expected)
               ? 0
               : 1;
}
