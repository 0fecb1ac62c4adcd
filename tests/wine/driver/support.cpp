#include "support.h"

#include <cstdarg>
#include <cstdio>

namespace driver {
namespace {

// Changed without a lock, so checks belong on one thread.
int failed = 0;

struct Search {
    const char* className;
    const char* caption;
    HWND found;
};

// TRUE continues the enumeration and FALSE ends it at the first match. The class is compared
// first, which spares windows of another class the messages that windowText sends. Case matters
// here, unlike in findChild.
BOOL CALLBACK matchWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<Search*>(parameter);
    if (search->className && className(window) != search->className) return TRUE;
    if (search->caption && windowText(window) != search->caption) return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

void check(bool ok, const char* format, ...) {
    if (ok) return;
    ++failed;
    std::va_list arguments;
    va_start(arguments, format);
    std::printf("FAIL: ");
    std::vprintf(format, arguments);
    std::printf("\n");
    // Flushed so that the line is out even if the driver is ended abruptly afterwards.
    std::fflush(stdout);
    va_end(arguments);
}

int failures() { return failed; }

Program::Program(const std::string& path, const char* startDirectory) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    // Quoted so that a path with spaces stays a single argument.
    std::string commandLine = "\"" + path + "\"";
    if (!CreateProcessA(path.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, startDirectory,
                        &startup, &info)) {
        std::printf("cannot start %s: error %lu\n", path.c_str(), GetLastError());
        return;
    }
    // The thread id is enough to find windows, so only the process handle is kept, for waitExit
    // and the destructor.
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    thread_ = info.dwThreadId;
}

Program::~Program() {
    if (!process_) return;
    if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_, 1);
        // TerminateProcess returns before the process is gone, hence the wait.
        WaitForSingleObject(process_, 5000);
    }
    CloseHandle(process_);
}

Suspended::Suspended(DWORD thread) : thread_(OpenThread(THREAD_SUSPEND_RESUME, FALSE, thread)) {
    // After a failed suspension the handle is dropped, so ok() is false and the destructor does
    // not resume a thread it never stopped.
    if (thread_ && SuspendThread(thread_) == DWORD(-1)) {
        CloseHandle(thread_);
        thread_ = nullptr;
    }
}

Suspended::~Suspended() {
    if (!thread_) return;
    ResumeThread(thread_);
    CloseHandle(thread_);
}

// exitCode is written only when the result is true.
bool Program::waitExit(DWORD timeoutMs, DWORD& exitCode) {
    if (!process_ || WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0) return false;
    GetExitCodeProcess(process_, &exitCode);
    return true;
}

double nowMs() {
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    // With 10,000,000 counts a second, 25,000 counts give 2.5 ms.
    return double(counter.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

bool sync(HWND window) {
    DWORD_PTR result = 0;
    // A sent message is handled while the thread is fetching its next message, ahead of posted
    // ones. The first answer may thus precede a posted click; the second needs the thread to fetch
    // again.
    for (int round = 0; round < 2; ++round) {
        if (!SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, Patience, &result)) return false;
    }
    return true;
}

namespace {

BOOL CALLBACK findUnpainted(HWND child, LPARAM parameter) {
    if (!IsWindowVisible(child) || !GetUpdateRect(child, nullptr, FALSE)) return TRUE;
    *reinterpret_cast<bool*>(parameter) = true;
    return FALSE;
}

bool unpainted(HWND window) {
    // A null rectangle only asks whether anything is left to paint, and FALSE keeps the query from
    // erasing the background.
    bool found = GetUpdateRect(window, nullptr, FALSE) != 0;
    if (!found) EnumChildWindows(window, findUnpainted, reinterpret_cast<LPARAM>(&found));
    return found;
}

}  // namespace

bool waitDrawn(HWND window, DWORD timeoutMs) {
    double end = nowMs() + timeoutMs;
    while (!IsWindowVisible(window) || unpainted(window)) {
        if (nowMs() >= end) return false;
        Sleep(5);
    }
    // The update region is already empty while a paint handler is still drawing; the sync waits
    // for that handler.
    return sync(window);
}

bool handOver(const std::string& path, DWORD timeoutMs) {
    CloseHandle(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    double end = nowMs() + timeoutMs;
    while (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        if (nowMs() >= end) return false;
        Sleep(20);
    }
    return true;
}

HWND waitForWindow(DWORD thread, const char* wantedClass, const char* caption, DWORD timeoutMs) {
    double end = nowMs() + timeoutMs;
    // Looks at least once, even with a timeout of 0.
    do {
        Search search = {wantedClass, caption, nullptr};
        EnumThreadWindows(thread, matchWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        Sleep(1);
    } while (nowMs() < end);
    return nullptr;
}

std::string windowText(HWND window) {
    DWORD_PTR length = 0;
    SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, Patience, &length);
    // One extra byte takes the terminator, and the resize below cuts the text to what was copied.
    // A window that does not answer yields an empty string.
    std::string text(length + 1, '\0');
    DWORD_PTR got = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]), SMTO_NORMAL, Patience,
                        &got);
    text.resize(got);
    return text;
}

std::string className(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

RECT rectInParent(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    // Two points, because a RECT is its top-left and bottom-right corner; null means screen
    // coordinates.
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

SIZE clientSize(HWND window) {
    RECT rect;
    GetClientRect(window, &rect);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

HWND findChild(HWND parent, const char* wantedClass, const char* text) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (lstrcmpiA(className(child).c_str(), wantedClass) == 0 && (!text || windowText(child) == text)) return child;
    }
    return nullptr;
}

bool layered(HWND window) { return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED) != 0; }

int opacity(HWND window) {
    if (!layered(window)) return 255;
    BYTE alpha = 255;
    DWORD flags = 0;
    // The alpha value counts only with LWA_ALPHA set.
    if (!GetLayeredWindowAttributes(window, nullptr, &alpha, &flags) || !(flags & LWA_ALPHA)) return 255;
    return alpha;
}

bool waitOpaque(HWND window, DWORD timeoutMs) {
    double end = nowMs() + timeoutMs;
    while (nowMs() < end) {
        if (IsWindowVisible(window) && !layered(window)) return true;
        Sleep(1);
    }
    return false;
}

HWND waitForMessageBox(DWORD thread, DWORD timeoutMs) { return waitForWindow(thread, "#32770", nullptr, timeoutMs); }

std::string messageBoxText(HWND box) { return windowText(GetDlgItem(box, 0xFFFF)); }

std::vector<DWORD> screenPixels(HWND window) {
    RECT r;
    if (!GetWindowRect(window, &r) || r.right <= r.left || r.bottom <= r.top) return {};
    const int width = r.right - r.left, height = r.bottom - r.top;
    std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    bool copied = BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY) != 0;
    SelectObject(memory, old);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    copied = copied && GetDIBits(memory, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS) == height;
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (!copied) pixels.clear();
    return pixels;
}

namespace {

void sendKey(WORD key, bool up) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    check(SendInput(1, &input, sizeof input) == 1, "cannot send key %u", key);
}

}  // namespace

void press(WORD key, WORD modifier) {
    if (modifier) sendKey(modifier, false);
    sendKey(key, false);
    sendKey(key, true);
    if (modifier) sendKey(modifier, true);
}

bool waitGone(HWND window, DWORD timeoutMs) {
    double end = nowMs() + timeoutMs;
    while (IsWindow(window)) {
        if (nowMs() >= end) return false;
        Sleep(1);
    }
    return true;
}

}  // namespace driver
