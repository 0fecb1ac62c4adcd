// The output of the command-line tools: UTF-8 text on their standard output and error streams.
#pragma once
#include <string>

namespace platform {

// Writes the text to the standard output. Windows: a stream that is a console gets the text as
// UTF-16 (WriteConsoleW), so that every character shows whatever the console's code page; a file or
// a pipe gets the UTF-8 bytes. POSIX: the bytes.
void writeOut(const std::string& text);
void writeError(const std::string& text);

}  // namespace platform
