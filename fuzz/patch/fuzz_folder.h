// The folder of the patch fuzz targets' runs through the engine on files: made once under TMPDIR
// (or /tmp) and removed at the end with the container and the target it holds.
#pragma once
#include <string>

struct FuzzFolder {
    // Makes NAME_XXXXXX; without it the process ends, saying so under NAME.
    explicit FuzzFolder(const char* name);
    ~FuzzFolder();
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    std::string path;
    std::string container;  // path/Game.exe_backup
    std::string target;     // path/data.bin
};
