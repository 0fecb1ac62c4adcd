#include "platform/console.h"

#include <cstdio>
#include <windows.h>

#include "platform/console_capture.h"
#include "platform/unicode.h"

namespace platform {

namespace {

void write(std::FILE* stream, DWORD which, const std::string& text) {
    if (captured(text)) return;
    HANDLE console = GetStdHandle(which);
    DWORD mode = 0;
    if (console != nullptr && console != INVALID_HANDLE_VALUE && GetConsoleMode(console, &mode)) {
        // What the stream holds goes first, so that the order stays.
        std::fflush(stream);
        const Utf16 wide = toUtf16(text);
        for (size_t done = 0; done < wide.size();) {
            DWORD written = 0;
            const size_t left = wide.size() - done;
            // In pieces the console takes whole, never between the two halves of a pair.
            DWORD piece = static_cast<DWORD>(left < 8192 ? left : 8192);
            if (piece < left && wide[done + piece - 1] >= 0xD800 && wide[done + piece - 1] <= 0xDBFF) --piece;
            if (!WriteConsoleW(console, wide.data() + done, piece, &written, nullptr) || written == 0) return;
            done += written;
        }
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace

void writeOut(const std::string& text) { write(stdout, STD_OUTPUT_HANDLE, text); }

void writeError(const std::string& text) { write(stderr, STD_ERROR_HANDLE, text); }

bool leaveConsoleIfAlone() {
    DWORD processes[2];
    if (GetConsoleProcessList(processes, 2) != 1) return false;
    FreeConsole();
    return true;
}

}  // namespace platform
