// make_picture BITMAP ICON: writes the window's picture and the program's icon (run by the
// Windows build, compiled for the build machine).
#include <cstdio>

#include "tools/picture/picture.h"

namespace {

bool save(const char* path, const std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_picture BITMAP ICON\n");
        return 2;
    }
    if (!save(argv[1], PictureBitmapFile()) || !save(argv[2], IconFile())) {
        std::perror("make_picture");
        return 1;
    }
    return 0;
}
