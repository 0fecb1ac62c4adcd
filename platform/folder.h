// The files directly in one folder, for looking a file up by its size.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct FolderFile {
    std::string name;  // without the folder
    uint64_t size = 0;
};

// Lists the regular files directly in `folder` (with or without a separator at its end), not
// the folders in it nor what lies below them. False, with `files` empty, when the folder cannot
// be read.
bool listFiles(const std::string& folder, std::vector<FolderFile>& files);

}  // namespace platform
