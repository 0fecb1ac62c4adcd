// Reading BaseName.txt for the information memo.
#pragma once
#include <cstdlib>
#include <memory>

struct FreeText {
    void operator()(char* text) const { std::free(text); }
};
// A zero-terminated text in memory of its own; null for no text.
using TextBuffer = std::unique_ptr<char, FreeText>;

// The whole file as single-byte text, cut at its first zero byte, line endings unchanged. A file
// that cannot be opened or read, or that does not fit into the memory left, gives no text: the
// program goes on without it.
TextBuffer TextFileContent(const char* path);
