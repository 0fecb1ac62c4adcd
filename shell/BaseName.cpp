#include "shell/BaseName.h"

std::string BaseName(const std::string& programPath) {
    size_t folderEnd = programPath.find_last_of(":\\/");
    std::string name = folderEnd == std::string::npos ? programPath : programPath.substr(folderEnd + 1);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}
