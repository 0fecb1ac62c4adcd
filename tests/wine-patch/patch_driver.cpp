// Drives the patch program's window from another process and prints what it sees, one step per
// argument, in order:
//   window:CAPTION   wait until the top-level window CAPTION (not a message box, which carries
//                    its caption too) is visible and fully opaque
//   click:TEXT       press the button or check box labelled TEXT (posted: returns at once)
//   open:PATH        wait for the open dialog, enter PATH and confirm it
//   cancel           wait for the open dialog and cancel it
//   message          wait for a message box, print "message: TEXT", dismiss it
//   question         wait for a message box, print "question: TEXT", leave it open
//   answer:Yes|No    wait for a message box and press Yes or No
//   status           wait until the program waits for input; print "status: TEXT (COLOUR)", the
//                    colour being blue, green or black as drawn on the screen
//   enabled:TEXT     print "enabled: TEXT 1|0" for a button
//   memo             print "memo: TEXT", the information memo's text
//   close            post a close request to the window
//   ended            wait until the program's process has ended
//   idle             wait until the program waits for input; fail if a dialog is open
// Texts are UTF-8 both ways: the arguments arrive wide and are converted once, what the driver
// sees is read with the wide functions and printed as UTF-8. Exit code 0 when every step could be
// done; otherwise 1, with the reason on stdout.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/tool_main.h"
#include "platform/unicode.h"

namespace {

HWND mainWindow = nullptr;
DWORD programProcess = 0;
constexpr int patience = 200;  // polls of 100 ms

std::string textOf(HWND window) {
    wchar_t buffer[4096] = {};
    SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer), SMTO_NORMAL, 5000, nullptr);
    return platform::toUtf8(buffer);
}

std::string classOf(HWND window) {
    wchar_t buffer[256] = {};
    GetClassNameW(window, buffer, 256);
    return platform::toUtf8(buffer);
}

bool fail(const std::string& why) {
    std::printf("failed: %s\n", why.c_str());
    return false;
}

// Returns when the program's thread takes messages again (its handler ended or waits in a modal loop).
bool sync() {
    DWORD_PTR result;
    return SendMessageTimeoutW(mainWindow, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &result) != 0;
}

struct Search {
    const char* cls;
    const char* text;  // exact text, or null for any
    HWND found;
};

BOOL CALLBACK findChild(HWND child, LPARAM parameter) {
    auto* s = reinterpret_cast<Search*>(parameter);
    if (classOf(child) == s->cls && (!s->text || textOf(child) == s->text)) {
        s->found = child;
        return FALSE;
    }
    return TRUE;
}

HWND child(HWND parent, const char* cls, const char* text) {
    Search s{cls, text, nullptr};
    EnumChildWindows(parent, findChild, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

// Open top-level dialogs of the program: message boxes have the static 0xFFFF, the open dialog
// the file name combo box 0x47C.
struct Dialogs {
    HWND messageBox = nullptr;
    HWND openDialog = nullptr;
};

BOOL CALLBACK findDialog(HWND window, LPARAM parameter) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != programProcess || !IsWindowVisible(window) || classOf(window) != "#32770") return TRUE;
    auto* d = reinterpret_cast<Dialogs*>(parameter);
    if (GetDlgItem(window, 0x47C)) d->openDialog = window;
    else if (GetDlgItem(window, 0xFFFF)) d->messageBox = window;
    return TRUE;
}

Dialogs dialogs() {
    Dialogs d;
    EnumWindows(findDialog, reinterpret_cast<LPARAM>(&d));
    return d;
}

template <class Found>
HWND waitFor(Found found) {
    for (int i = 0; i < patience; ++i) {
        if (HWND w = found()) return w;
        Sleep(100);
    }
    return nullptr;
}

bool waitGone(HWND window) {
    for (int i = 0; i < patience && IsWindow(window); ++i) Sleep(50);
    return !IsWindow(window);
}

bool opaque(HWND window) {
    if (!(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYERED)) return true;
    BYTE alpha = 0;
    DWORD flags = 0;
    return GetLayeredWindowAttributes(window, nullptr, &alpha, &flags) && alpha == 255;
}

bool stepWindow(const char* caption) {
    // Message boxes carry the window's caption too; they are dialogs.
    mainWindow = waitFor([&] {
        const platform::Utf16 wanted = platform::toUtf16(caption);
        HWND w = nullptr;
        while ((w = FindWindowExW(nullptr, w, nullptr, wanted.c_str())) != nullptr)
            if (classOf(w) != "#32770" && IsWindowVisible(w) && opaque(w)) return w;
        return w;
    });
    if (!mainWindow) return fail(std::string("no window ") + caption);
    GetWindowThreadProcessId(mainWindow, &programProcess);
    return sync();
}

bool stepClick(const char* text) {
    HWND button = child(mainWindow, "Button", text);
    if (!button) return fail(std::string("no button ") + text);
    PostMessageW(button, BM_CLICK, 0, 0);
    return true;
}

bool stepOpen(const char* path) {
    HWND dialog = waitFor([] { return dialogs().openDialog; });
    if (!dialog) return fail("no open dialog");
    std::printf("dialog: %s\n", textOf(dialog).c_str());
    HWND combo = GetDlgItem(dialog, 0x47C);
    HWND edit = FindWindowExW(combo, nullptr, L"Edit", nullptr);
    SendMessageW(edit ? edit : combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(platform::toUtf16(path).c_str()));
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    return waitGone(dialog) || fail("open dialog stays");
}

bool stepCancel() {
    HWND dialog = waitFor([] { return dialogs().openDialog; });
    if (!dialog) return fail("no open dialog");
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    return waitGone(dialog) || fail("open dialog stays");
}

bool stepMessage() {
    HWND box = waitFor([] { return dialogs().messageBox; });
    if (!box) return fail("no message box");
    std::printf("message: %s\n", textOf(GetDlgItem(box, 0xFFFF)).c_str());
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    return waitGone(box) || fail("message box stays");
}

bool stepQuestion() {
    HWND box = waitFor([] { return dialogs().messageBox; });
    if (!box) return fail("no message box");
    std::printf("question: %s\n", textOf(GetDlgItem(box, 0xFFFF)).c_str());
    return true;
}

bool stepAnswer(const std::string& button) {
    HWND box = waitFor([] { return dialogs().messageBox; });
    if (!box) return fail("no message box");
    int command = button == "Yes" ? IDYES : button == "No" ? IDNO : 0;
    if (!command || !GetDlgItem(box, command)) return fail("no button " + button);
    PostMessageA(box, WM_COMMAND, static_cast<WPARAM>(command), 0);
    return waitGone(box) || fail("message box stays");
}

bool stepEnded() {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, programProcess);
    if (!process) return true;  // gone already
    bool ended = WaitForSingleObject(process, patience * 100) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended || fail("the program did not end");
}

bool stepIdle() {
    if (!sync()) return fail("program does not answer");
    Sleep(200);
    Dialogs d = dialogs();
    if (d.messageBox) return fail("unexpected message: " + textOf(GetDlgItem(d.messageBox, 0xFFFF)));
    if (d.openDialog) return fail("unexpected open dialog");
    return true;
}

// The status line's colour as drawn: the text's pixels in pure blue or in green.
const char* drawnColour(HWND label) {
    RECT r;
    GetWindowRect(label, &r);
    HDC screen = GetDC(nullptr);
    int blue = 0, green = 0, black = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            COLORREF c = GetPixel(screen, x, y);
            blue += c == RGB(0, 0, 255);
            green += c == RGB(0, 128, 0);
            black += c == RGB(0, 0, 0);
        }
    ReleaseDC(nullptr, screen);
    if (blue > 20 && blue > green && blue > black) return "blue";
    if (green > 20 && green > black) return "green";
    if (black > 20) return "black";
    return "unknown";
}

BOOL CALLBACK findStatus(HWND window, LPARAM parameter) {
    if (classOf(window) == "Static" && textOf(window).rfind("     Status", 0) == 0) {
        *reinterpret_cast<HWND*>(parameter) = window;
        return FALSE;
    }
    return TRUE;
}

bool stepStatus() {
    if (!stepIdle()) return false;
    HWND label = nullptr;
    EnumChildWindows(mainWindow, findStatus, reinterpret_cast<LPARAM>(&label));
    if (!label) return fail("no status line");
    RedrawWindow(mainWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    sync();
    Sleep(300);
    std::printf("status: %s (%s)\n", textOf(label).c_str(), drawnColour(label));
    return true;
}

bool stepEnabled(const char* text) {
    if (!sync()) return fail("program does not answer");
    HWND button = child(mainWindow, "Button", text);
    if (!button) return fail(std::string("no button ") + text);
    std::printf("enabled: %s %d\n", text, IsWindowEnabled(button) ? 1 : 0);
    return true;
}

bool stepMemo() {
    if (!sync()) return fail("program does not answer");
    HWND memo = child(mainWindow, "Edit", nullptr);
    if (!memo) return fail("no memo");
    std::printf("memo: %s\n", textOf(memo).c_str());
    return true;
}

bool run(const std::string& step) {
    size_t colon = step.find(':');
    std::string name = step.substr(0, colon);
    const char* argument = colon == std::string::npos ? "" : step.c_str() + colon + 1;
    if (name != "window" && !mainWindow) return fail("no window yet");
    if (name == "window") return stepWindow(argument);
    if (name == "click") return stepClick(argument);
    if (name == "open") return stepOpen(argument);
    if (name == "cancel") return stepCancel();
    if (name == "message") return stepMessage();
    if (name == "question") return stepQuestion();
    if (name == "answer") return stepAnswer(argument);
    if (name == "ended") return stepEnded();
    if (name == "status") return stepStatus();
    if (name == "enabled") return stepEnabled(argument);
    if (name == "idle") return stepIdle();
    if (name == "memo") return stepMemo();
    if (name == "close") return PostMessageW(mainWindow, WM_CLOSE, 0, 0) != 0;
    return fail("unknown step " + step);
}

}  // namespace

int toolMain(const std::vector<std::string>& arguments) {
    setvbuf(stdout, nullptr, _IONBF, 0);
    for (size_t i = 1; i < arguments.size(); ++i)
        if (!run(arguments[i])) return 1;
    return 0;
}
