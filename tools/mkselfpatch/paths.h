// File-name arithmetic for the files the tool writes beside OUTPUT.
#pragma once
#include <string>

namespace mkselfpatch {

// The folder part of `path` with its trailing separator; empty for a bare file name.
std::string folderOf(const std::string& path);

// `path` with its file name's last extension replaced by `extension`, the way the patch program
// names its companions: dir/fix.final.exe with ".txt" gives dir/fix.final.txt.
std::string withExtension(const std::string& path, const char* extension);

}  // namespace mkselfpatch
