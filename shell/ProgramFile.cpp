#include "shell/ProgramFile.h"

#include <windows.h>

std::string ProgramPath() {
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

std::string SelfCopyPath() { return ProgramPath() + "_backup"; }
