// Reading BaseName.txt for the information memo.
#pragma once
#include <string>

// The whole file as single-byte text, cut at its first zero byte, line endings unchanged. A file
// that cannot be opened or read gives an empty text.
std::string TextFileContent(const char* path);
