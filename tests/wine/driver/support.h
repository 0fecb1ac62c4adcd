// Helpers for Win32 console test drivers that observe a program of the product under Wine from
// outside, as a user would see it: start it, find its windows, read texts, rectangles, styles
// and opacity, click, press keys, close, and report failed checks.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace driver {

// Failed checks are printed at once and counted; the driver's exit code is failures() != 0.
void check(bool ok, const char* format, ...);
int failures();

// A program started by the driver; ended (TerminateProcess) when still running at destruction.
class Program {
public:
    // Starts path in startDirectory (null: the driver's current directory).
    Program(const std::string& path, const char* startDirectory);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool started() const { return process_ != nullptr; }
    HANDLE process() const { return process_; }
    DWORD thread() const { return thread_; }
    // True once the process has ended within timeoutMs; its exit code in exitCode.
    bool waitExit(DWORD timeoutMs, DWORD& exitCode);

private:
    HANDLE process_ = nullptr;
    DWORD thread_ = 0;
};

// Holds a thread of the program still while it lives, so that what the driver reads and posts
// meanwhile meets no further step of the program (but for the one it may be in the middle of).
class Suspended {
public:
    explicit Suspended(DWORD thread);
    ~Suspended();
    Suspended(const Suspended&) = delete;
    Suspended& operator=(const Suspended&) = delete;

    bool ok() const { return thread_ != nullptr; }

private:
    HANDLE thread_ = nullptr;
};

// How long a driver waits for anything it checks: a loaded machine can be many times slower than
// an idle one, and only a wait that ends in failure costs this much.
constexpr DWORD Patience = 60000;

// Milliseconds since an arbitrary start.
double nowMs();

// Returns once the thread owning window has answered a message sent to it, twice over, so that
// a message posted to it before (a click, say) has been handled as well, or its handler waits in
// a modal loop; false if it hangs.
bool sync(HWND window);

// Waits until window is visible and it and all its descendants have nothing left to paint, then
// syncs. (The drawing reaches the screen once the program's thread is idle, a moment later.)
bool waitDrawn(HWND window, DWORD timeoutMs);

// Tells the caller that the screen shows what it wants to look at, by creating the file path, and
// waits until the caller removes it; false if the caller did not within timeoutMs.
bool handOver(const std::string& path, DWORD timeoutMs);

// The first top-level window of the thread with this class name (null: any class) and caption
// (null: any caption), waiting up to timeoutMs; null if none appeared.
HWND waitForWindow(DWORD thread, const char* className, const char* caption, DWORD timeoutMs);

std::string windowText(HWND window);
std::string className(HWND window);
// The window's rectangle in the client coordinates of its parent.
RECT rectInParent(HWND window);
SIZE clientSize(HWND window);

// The direct child with this class (and text, unless null), or null.
HWND findChild(HWND parent, const char* className, const char* text);

// The window's opacity: 255 when it is not layered.
int opacity(HWND window);
bool layered(HWND window);

// Waits until the window is opaque and no longer layered (the fade-in has finished).
bool waitOpaque(HWND window, DWORD timeoutMs);

// Message box of the thread: its text (the static control 0xFFFF) and caption.
HWND waitForMessageBox(DWORD thread, DWORD timeoutMs);
std::string messageBoxText(HWND box);

// What the screen shows of window (its outer rectangle), one 0x00RRGGBB value per pixel, row by
// row; empty when it cannot be read.
std::vector<DWORD> screenPixels(HWND window);

// Presses key, with modifier (VK_SHIFT, VK_MENU, ...; 0: none) held down, as the keyboard does:
// the input goes to the window in front, to its control with the focus.
void press(WORD key, WORD modifier = 0);

// Waits until the window no longer exists.
bool waitGone(HWND window, DWORD timeoutMs);

}  // namespace driver
