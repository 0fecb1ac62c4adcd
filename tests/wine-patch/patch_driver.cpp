// Drives the patch program's window from another process and prints what it sees, one step per
// argument, in order:
//   window:CAPTION   wait until the top-level window CAPTION (not a message box, which carries
//                    its caption too) is visible and fully opaque
//   only:PROCESS     before window: take only a window of that process (a number that process
//                    printed); not:PROCESS takes any window but one of that process
//   process          print "process: N", the number of the window's process
//   move:X,Y         move the window's top left corner to the screen position X,Y
//   click:TEXT       press the button or check box labelled TEXT (posted: returns at once)
//   open:PATH        wait for the open dialog, enter PATH and confirm it
//   cancel           wait for the open dialog and cancel it
//   message          wait for a message box, print "message: TEXT", dismiss it
//   answer:BUTTON    wait for a question (a message box with Yes and No buttons), print
//                    "question: TEXT (default: BUTTON)" and press Yes or No, or Enter on the box
//   searched         wait until the status line no longer says that the program is looking for
//                    the file it was made for, then as status
//   status           wait until the program waits for input and its status line is drawn; print
//                    "status: TEXT (COLOUR)", the colour being blue, green or black as drawn on
//                    the screen once it shows the colour that goes with the text (or after the
//                    patience)
//   question         wait for a message box, print "question: TEXT", leave it open
//   press:Yes|No     wait for a message box and press Yes or No
//   enabled:TEXT     print "enabled: TEXT 1|0" for a button
//   memo             print "memo: TEXT", the information memo's text
//   picture          print "picture: LEFT TOP WIDTH HEIGHT", the picture's inside (within its
//                    border) on the screen
//   close            post a close request to the window
//   drop:PATH[|PATH]  drop the files on the window, as the shell does (posted: returns at once);
//                    the drop is made inside the program by the probe (../wine/probe/probe.h),
//                    program_probe.dll beside the driver
//   ended            wait until the program's process has ended
//   kill             end the program's process at once, as the Task Manager does
//   short:PATH       print "short: SHORTPATH", the system's short 8.3 name of PATH (needs no window)
//   idle             wait until the program waits for input; fail if a dialog is open
//   foreign          post and send the window and its panel messages it did not ask for: timer
//                    ticks of every identifier but those of running timers, notifications that
//                    name windows which are not its controls, the message it posts itself once
//                    shown, a creation message (see below)
//   opacity          print "opacity: N" of the window
//   sync             wait until the program takes messages again: after open, until the handler
//                    has ended or shows a message (a click is posted, so after one the program may
//                    not have begun: wait for what the handler shows)
//   clock            print "clock: MS", the milliseconds since the previous clock step (0 the first
//                    time), for the benchmarks
// Texts are UTF-8 both ways: the arguments arrive wide and are converted once, what the driver
// sees is read with the wide functions and printed as UTF-8. Exit code 0 when every step could be
// done; otherwise 1, with the reason on stdout.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "inject.h"
#include "platform/tool_main.h"
#include "probe.h"
#include "platform/unicode.h"

namespace {

HWND mainWindow = nullptr;
DWORD programProcess = 0;
// How long a step waits for what it needs: a loaded machine can be many times slower than an idle
// one, and only a step that fails waits this long.
constexpr DWORD patienceMs = 60000;

std::string textOf(HWND window) {
    wchar_t buffer[4096] = {};
    SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer), SMTO_NORMAL, patienceMs, nullptr);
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

// Returns when the program's thread takes messages again (its handler ended or waits in a modal
// loop), twice over: a thread still on its way there (creating a dialog, say) may answer once.
bool sync() {
    DWORD_PTR result;
    for (int round = 0; round < 2; ++round)
        if (!SendMessageTimeoutW(mainWindow, WM_NULL, 0, 0, SMTO_NORMAL, patienceMs, &result)) return false;
    return true;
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
    const DWORD start = GetTickCount();
    do {
        if (HWND w = found()) return w;
        Sleep(20);
    } while (GetTickCount() - start < patienceMs);
    return nullptr;
}

bool waitGone(HWND window) {
    const DWORD start = GetTickCount();
    while (IsWindow(window) && GetTickCount() - start < patienceMs) Sleep(20);
    return !IsWindow(window);
}

int opacityOf(HWND window) {
    if (!(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYERED)) return 255;
    BYTE alpha = 0;
    DWORD flags = 0;
    return GetLayeredWindowAttributes(window, nullptr, &alpha, &flags) ? alpha : -1;
}

bool opaque(HWND window) { return opacityOf(window) == 255; }

// The process whose window the window step takes (only), or must not take (not); 0 for any.
DWORD onlyProcess = 0, notProcess = 0;

bool ofWantedProcess(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return (onlyProcess == 0 || process == onlyProcess) && (notProcess == 0 || process != notProcess);
}

bool stepWindow(const char* caption) {
    // Message boxes carry the window's caption too; they are dialogs.
    mainWindow = waitFor([&] {
        const platform::Utf16 wanted = platform::toUtf16(caption);
        HWND w = nullptr;
        while ((w = FindWindowExW(nullptr, w, nullptr, wanted.c_str())) != nullptr)
            if (classOf(w) != "#32770" && IsWindowVisible(w) && opaque(w) && ofWantedProcess(w)) return w;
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
    std::string text = textOf(GetDlgItem(box, 0xFFFF));
    if (!GetDlgItem(box, IDOK)) return fail("a box without OK: " + text);
    std::printf("message: %s\n", text.c_str());
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    return waitGone(box) || fail("message box stays");
}

bool stepAnswer(const std::string& answer) {
    HWND box = waitFor([] { return dialogs().messageBox; });
    if (!box) return fail("no question");
    std::string text = textOf(GetDlgItem(box, 0xFFFF));
    HWND yes = GetDlgItem(box, IDYES), no = GetDlgItem(box, IDNO);
    if (!yes || !no || GetDlgItem(box, IDOK) || GetDlgItem(box, IDCANCEL))
        return fail("not a Yes/No question: " + text);
    auto isDefault = [](HWND button) { return (GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON; };
    const char* defaultButton = isDefault(yes) ? (isDefault(no) ? "both" : "Yes") : isDefault(no) ? "No" : "none";
    std::printf("question: %s (default: %s)\n", text.c_str(), defaultButton);
    if (answer == "Yes" || answer == "No") {
        PostMessageW(answer == "Yes" ? yes : no, BM_CLICK, 0, 0);
    } else if (answer == "Enter") {
        // As the user's key reaches the box: its modal loop presses the default button.
        PostMessageW(box, WM_KEYDOWN, VK_RETURN, 1);
        PostMessageW(box, WM_KEYUP, VK_RETURN, 0xC0000001);
    } else {
        return fail("no button " + answer);
    }
    return waitGone(box) || fail("question stays");
}

bool stepQuestion() {
    HWND box = waitFor([] { return dialogs().messageBox; });
    if (!box) return fail("no message box");
    std::printf("question: %s\n", textOf(GetDlgItem(box, 0xFFFF)).c_str());
    return true;
}

bool stepPress(const std::string& button) {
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
    bool ended = WaitForSingleObject(process, patienceMs) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended || fail("the program did not end");
}

bool stepIdle() {
    if (!sync()) return fail("program does not answer");
    Dialogs d = dialogs();
    if (d.messageBox) return fail("unexpected message: " + textOf(GetDlgItem(d.messageBox, 0xFFFF)));
    if (d.openDialog) return fail("unexpected open dialog");
    return true;
}

bool stepClock() {
    static LARGE_INTEGER last = [] {
        LARGE_INTEGER start;
        QueryPerformanceCounter(&start);
        return start;
    }();
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    std::printf("clock: %lld\n", static_cast<long long>((now.QuadPart - last.QuadPart) * 1000 / frequency.QuadPart));
    last = now;
    return true;
}

bool stepDrop(const std::string& paths) {
    // The shell drops files only on a window that says it takes them.
    if (!(GetWindowLongW(mainWindow, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)) return fail("the window takes no files");
    platform::Utf16 names = platform::toUtf16(paths);
    for (auto& c : names)
        if (c == L'|') c = L'\0';
    names.append(2, L'\0');
    HANDLE process = OpenProcess(PROCESS_CREATE_THREAD | PROCESS_QUERY_INFORMATION | PROCESS_VM_OPERATION |
                                     PROCESS_VM_READ | PROCESS_VM_WRITE | SYNCHRONIZE,
                                 FALSE, programProcess);
    if (!process) return fail("cannot open the program's process");
    DWORD posted = 0;
    {
        probe::Injected probe(process, probe::besideDriver());
        posted = probe.call(probe::dropFiles, &names[0], names.size() * sizeof(wchar_t));
    }
    CloseHandle(process);
    return posted == 1 || fail("the probe could not drop the files");
}

// A window of the driver whose user data holds a value that is no object of any program.
HWND strangerWindow() {
    static HWND window = nullptr;
    if (!window) {
        window = CreateWindowExW(0, L"STATIC", L"stranger", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, 0x12345678);
    }
    return window;
}

// Messages that another program can post or send to the window. What the program makes of them
// shows in the steps after this one (posted messages are handled in order): it must still work,
// and none of its timers may have ticked (its fades are over, so a tick would change the opacity).
bool stepForeign() {
    HWND panel = child(mainWindow, "SelfpatchPanel", nullptr);
    if (!panel) return fail("no panel");
    HWND stranger = strangerWindow();
    int posted = 0;
    for (HWND target : {mainWindow, panel}) {
        auto post = [&](UINT message, WPARAM wParam, LPARAM lParam) {
            posted += PostMessageW(target, message, wParam, lParam) ? 1 : 0;
        };
        for (WPARAM id = 0; id < 64; ++id) post(WM_TIMER, id, 0);
        post(WM_TIMER, 0xDEADBEEF, 0);
        post(WM_TIMER, reinterpret_cast<WPARAM>(stranger), 0);
        // A timer procedure that no timer of the program has.
        post(WM_TIMER, 1, 0x12345678);
        // The message the window posts itself once it is shown, to select the file it was
        // started with.
        post(WM_APP + 2, 0, 0);
        post(WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(stranger));
        post(WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), 0x12345678);
        for (UINT colour : {WM_CTLCOLORSTATIC, WM_CTLCOLOREDIT, WM_CTLCOLORBTN}) {
            post(colour, 0x1234, reinterpret_cast<LPARAM>(stranger));
            post(colour, 0x1234, 0x12345678);
        }
        // Created long ago: a creation message now names no object (the text it carries is the
        // window's own, which the default handling sets).
        wchar_t text[256] = {};
        GetWindowTextW(target, text, 256);
        CREATESTRUCTW creation = {};
        creation.lpCreateParams = reinterpret_cast<void*>(0x12345678);
        creation.lpszName = text;
        DWORD_PTR result;
        if (!SendMessageTimeoutW(target, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&creation), SMTO_NORMAL, 60000,
                                 &result))
            return fail("the program does not answer a creation message");
    }
    std::printf("foreign: %d messages posted\n", posted);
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

// The colour each status is drawn in; null for a text the driver does not know.
const char* colourFor(const std::string& status) {
    if (status.find("Status: waiting...") != std::string::npos) return "black";
    if (status.find("Status: file selected!") != std::string::npos) return "blue";
    if (status.find("Status: found ") != std::string::npos) return "blue";
    if (status.find("Status: looking for the file...") != std::string::npos) return "black";
    if (status.find("Status: patched: ") != std::string::npos) return "black";
    if (status.find("Status: done!") != std::string::npos) return "green";
    return nullptr;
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
    // Drawn anew before its pixels are read.
    RedrawWindow(mainWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    if (!waitFor([label] { return GetUpdateRect(label, nullptr, FALSE) ? nullptr : label; }) || !sync())
        return fail("the status line is not drawn");
    // What a thread has painted reaches the screen only once it is idle, a while after it
    // answered: the pixels are read until they show the colour that goes with the text, or for the
    // patience, and the colour seen last is printed.
    const std::string text = textOf(label);
    const char* wanted = colourFor(text);
    const DWORD start = GetTickCount();
    const char* seen = drawnColour(label);
    while (wanted && std::strcmp(seen, wanted) != 0 && GetTickCount() - start < patienceMs) {
        Sleep(20);
        seen = drawnColour(label);
    }
    std::printf("status: %s (%s)\n", text.c_str(), seen);
    return true;
}

bool stepSearched() {
    HWND label = nullptr;
    EnumChildWindows(mainWindow, findStatus, reinterpret_cast<LPARAM>(&label));
    if (!label) return fail("no status line");
    if (!waitFor([label] {
            return textOf(label).find("looking for the file") == std::string::npos ? label : nullptr;
        }))
        return fail("the program is still looking for its file");
    return stepStatus();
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

bool stepPicture() {
    if (!sync()) return fail("program does not answer");
    HWND picture = child(mainWindow, "SelfpatchPicture", nullptr);
    if (!picture) return fail("no picture");
    RECT inside;
    GetClientRect(picture, &inside);
    POINT origin = {0, 0};
    ClientToScreen(picture, &origin);
    std::printf("picture: %ld %ld %ld %ld\n", origin.x, origin.y, inside.right, inside.bottom);
    return true;
}

bool run(const std::string& step) {
    size_t colon = step.find(':');
    std::string name = step.substr(0, colon);
    const char* argument = colon == std::string::npos ? "" : step.c_str() + colon + 1;
    if (name == "short") {
        wchar_t shortPath[MAX_PATH + 1] = {};
        DWORD n = GetShortPathNameW(platform::toUtf16(argument).c_str(), shortPath, MAX_PATH + 1);
        if (n == 0 || n > MAX_PATH) return fail(std::string("no short name for ") + argument);
        std::printf("short: %s\n", platform::toUtf8(shortPath).c_str());
        return true;
    }
    if (name == "only" || name == "not") {
        (name == "only" ? onlyProcess : notProcess) = static_cast<DWORD>(std::strtoul(argument, nullptr, 10));
        return true;
    }
    if (name != "window" && !mainWindow) return fail("no window yet");
    if (name == "window") return stepWindow(argument);
    if (name == "click") return stepClick(argument);
    if (name == "open") return stepOpen(argument);
    if (name == "cancel") return stepCancel();
    if (name == "message") return stepMessage();
    if (name == "question") return stepQuestion();
    if (name == "answer") return stepAnswer(argument);
    if (name == "press") return stepPress(argument);
    if (name == "ended") return stepEnded();
    if (name == "status") return stepStatus();
    if (name == "searched") return stepSearched();
    if (name == "enabled") return stepEnabled(argument);
    if (name == "idle") return stepIdle();
    if (name == "sync") return sync() || fail("program does not answer");
    if (name == "clock") return stepClock();
    if (name == "memo") return stepMemo();
    if (name == "picture") return stepPicture();
    if (name == "foreign") return stepForeign();
    if (name == "opacity") {
        std::printf("opacity: %d\n", opacityOf(mainWindow));
        return true;
    }
    if (name == "drop") return stepDrop(argument);
    if (name == "close") return PostMessageW(mainWindow, WM_CLOSE, 0, 0) != 0;
    if (name == "kill") {
        HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, programProcess);
        const bool ended = process && TerminateProcess(process, 1);
        if (process) CloseHandle(process);
        return ended || fail("cannot end the program");
    }
    if (name == "move") {
        int x = 0, y = 0;
        if (std::sscanf(argument, "%d,%d", &x, &y) != 2) return fail("no position in " + step);
        return SetWindowPos(mainWindow, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) ||
               fail("cannot move the window");
    }
    if (name == "process") {
        std::printf("process: %lu\n", static_cast<unsigned long>(programProcess));
        return true;
    }
    return fail("unknown step " + step);
}

}  // namespace

int toolMain(const std::vector<std::string>& arguments) {
    setvbuf(stdout, nullptr, _IONBF, 0);
    for (size_t i = 1; i < arguments.size(); ++i)
        if (!run(arguments[i])) return 1;
    return 0;
}
