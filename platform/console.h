// The output of the command-line tools: UTF-8 text on their standard output and error streams.
#pragma once
#include <string>

namespace platform {

// Writes the text to the standard output. Windows: a stream that is a console gets the text as
// UTF-16 (WriteConsoleW), so that every character shows whatever the console's code page; a file or
// a pipe gets the UTF-8 bytes. POSIX: the bytes.
void writeOut(const std::string& text);
void writeError(const std::string& text);

// While one lives, writeOut and writeError append to its text instead of writing to the streams:
// a window shows what a command-line step wrote. One at a time.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// Windows: when the process is the only one on its console, as when Explorer started it (a console
// window has its shell on it too), detaches from the console, which the system then closes, and
// returns true. POSIX: false.
bool leaveConsoleIfAlone();

}  // namespace platform
