/*
 * Names the two files without creating them, and deletes them before the folder, because rmdir
 * takes only an empty one.
 */
#include "fuzz_folder.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

FuzzFolder::FuzzFolder(const char* name) {
    const char* base = std::getenv("TMPDIR");
    path = std::string(base && *base ? base : "/tmp") + "/" + name + "_XXXXXX";
    // mkdtemp replaces the X's inside path itself, so the file paths are built after it.
    if (mkdtemp(path.data()) == nullptr) {
        std::fprintf(stderr, "%s: no temporary folder\n", name);
        std::abort();
    }
    container = path + "/Game.exe_backup";
    target = path + "/data.bin";
}

FuzzFolder::~FuzzFolder() {
    unlink(container.c_str());
    unlink(target.c_str());
    rmdir(path.c_str());
}
