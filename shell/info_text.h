// The information memo's text when no BaseName.txt lies in the start directory: six lines about
// the patch, the last without a line break.
#pragma once
#include <cstdint>
#include <string>

// Returns the memo's default text; programSize is the whole program file in bytes, patch included.
// The last line always names BaseName + ".exe", whatever the program file's real extension is.
std::string DefaultMemoText(const std::string& baseName, int64_t programSize);
