// imagecheck PROGRAM: run by the Windows build on the program it has just linked. Pads the
// program so it ends in four zero bytes, then refuses it (deleting it, so that no later build
// takes it as up to date) unless it ends so and holds the patch marker nowhere. Prints its size.
#include <cstdio>

#include "patch/container.h"
#include "platform/whole_file.h"
#include "tools/host/save_file.h"
#include "tools/imagecheck/pe_image.h"

namespace {

int refuse(const char* path, const std::string& reason) {
    std::fprintf(stderr, "imagecheck: %s: %s; the program cannot carry an appended patch. Removed it.\n", path,
                 reason.c_str());
    std::remove(path);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: imagecheck PROGRAM\n");
        return 2;
    }
    const char* path = argv[1];
    std::vector<uint8_t> image;
    platform::WholeFile outcome = platform::readWholeFile(path, image);
    if (outcome != platform::WholeFile::Read) {
        std::fprintf(stderr, "imagecheck: cannot read %s: %s\n", path, platform::readFailureText(outcome).c_str());
        return 1;
    }
    size_t original = image.size();
    std::string error;
    if (!PadWithZeroTail(image, error)) return refuse(path, error);
    if (!patch::endsInFourZeros(image.data(), image.size()))
        return refuse(path, "its last four bytes are not zero");
    int64_t marker = patch::findMarker(image.data(), image.size());
    if (marker >= 0) {
        return refuse(path, "it holds the patch marker 00 00 00 00 'PATCH' at offset " + std::to_string(marker));
    }
    if (image.size() != original && !host::saveFile(path, image)) {
        std::perror(path);
        std::remove(path);
        return 1;
    }
    std::printf("stub %s: %zu bytes%s\n", path, image.size(),
                image.size() != original ? " (last section padded with zeros)" : "");
    return 0;
}
