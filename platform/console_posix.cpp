/*
 * Offers each text to a living capture first and hands the bytes to stdio unchanged only when none
 * takes them.
 */
#include "platform/console.h"

#include <cstdio>

#include "platform/console_capture.h"

namespace platform {

void writeOut(const std::string& text) {
    if (!captured(text)) std::fwrite(text.data(), 1, text.size(), stdout);
}

void writeError(const std::string& text) {
    if (!captured(text)) std::fwrite(text.data(), 1, text.size(), stderr);
}

bool leaveConsoleIfAlone() { return false; }

}  // namespace platform
