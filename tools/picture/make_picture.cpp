// make_picture BITMAP ICON: writes the window's picture and the program's icon (run by the
// Windows build, compiled for the build machine).
#include <cstdio>

#include "tools/host/save_file.h"
#include "tools/picture/picture.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_picture BITMAP ICON\n");
        return 2;
    }
    if (!host::saveFile(argv[1], PictureBitmapFile()) || !host::saveFile(argv[2], IconFile())) {
        std::perror("make_picture");
        return 1;
    }
    return 0;
}
