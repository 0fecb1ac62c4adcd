/*
 * Keeps one process-wide pointer to the living capture's text: its constructor sets it, its
 * destructor clears it, and captured() appends through it.
 */
#include "platform/console.h"

#include "platform/console_capture.h"

namespace platform {

namespace {
std::string* capture = nullptr;
}  // namespace

ConsoleCapture::ConsoleCapture() { capture = &text_; }
ConsoleCapture::~ConsoleCapture() { capture = nullptr; }

bool captured(const std::string& text) {
    if (!capture) return false;
    *capture += text;
    return true;
}

}  // namespace platform
