// Where a file's backup lies: beside it, under its full path followed by "_backup". The self copy
// of the program is made under the program's backup path first; the target backup is the
// target's.
#pragma once
#include <string>

namespace patch {

// Returns the full path of `path`'s backup.
std::string backupPathOf(const std::string& path);

}  // namespace patch
