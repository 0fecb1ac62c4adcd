// Writes the 64 MB pair of bench/bps/pairs.h as DIR/original.bin and DIR/modified.bin, for the
// benchmark of the tools themselves.
#include <cstdio>
#include <string>

#include "bench/bps/pairs.h"

namespace {
bool write(const std::string& path, const benchpairs::Bytes& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    const bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return f && std::fclose(f) == 0 && ok;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bps_pair DIR\n");
        return 2;
    }
    const benchpairs::Pair pair = benchpairs::large();
    const std::string dir = argv[1];
    if (!write(dir + "/original.bin", pair.original) || !write(dir + "/modified.bin", pair.modified)) {
        std::fprintf(stderr, "cannot write the pair in %s\n", argv[1]);
        return 1;
    }
    std::printf("%zu\n", pair.changeBytes);
    return 0;
}
