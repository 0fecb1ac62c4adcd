// For the two sides of console.h: handing text to the ConsoleCapture that is alive, if any.
#pragma once
#include <string>

namespace platform {

// True when a ConsoleCapture took the text; false when it is the streams'.
bool captured(const std::string& text);

}  // namespace platform
