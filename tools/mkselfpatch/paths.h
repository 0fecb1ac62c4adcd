// File-name arithmetic for the files the tool writes beside OUTPUT.
#pragma once
#include <string>

namespace mkselfpatch {

// Returns `path` with its file name's last extension replaced by `extension`, the way the patch
// program names its companions: dir/fix.final.exe with ".txt" gives dir/fix.final.txt.
std::string withExtension(const std::string& path, const char* extension);

}  // namespace mkselfpatch
