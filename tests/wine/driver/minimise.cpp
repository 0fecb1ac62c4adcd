// Minimising and restoring give back the same window, whichever way it is done: the commands that
// the caption's buttons, the taskbar and the system menu send (WM_SYSCOMMAND), and ShowWindow. The
// window's size limits stay its normal outer size while it is minimised.
#include "cases.h"
#include "support.h"

using namespace driver;

namespace {

constexpr DWORD patience = 60000;

SIZE outerSize(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

bool sameSize(SIZE a, SIZE b) { return a.cx == b.cx && a.cy == b.cy; }

// Waits until the window is minimised (iconic) or not, as wanted.
bool waitIconic(HWND window, bool iconic) {
    double end = nowMs() + patience;
    while ((IsIconic(window) != 0) != iconic) {
        if (nowMs() >= end) return false;
        Sleep(5);
    }
    return true;
}

// Waits until the window is shown again at the size wanted; false (the size it has in last) if
// it does not come back to it.
bool waitRestored(HWND window, SIZE wanted, SIZE& last) {
    double end = nowMs() + patience;
    for (;;) {
        last = outerSize(window);
        if (!IsIconic(window) && IsWindowVisible(window) && sameSize(last, wanted)) return true;
        if (nowMs() >= end) return false;
        Sleep(5);
    }
}

// The tracking sizes the window answers (the system passes the structure to the other process).
bool trackingSizes(HWND window, MINMAXINFO& info) {
    info = {};
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info), SMTO_NORMAL,
                               patience, &result) != 0;
}

struct Way {
    const char* name;
    void (*minimise)(HWND);
    void (*restore)(HWND);
};

const Way ways[] = {
    {"the minimise button and Restore of the system menu",
     [](HWND w) { PostMessageA(w, WM_SYSCOMMAND, SC_MINIMIZE, 0); },
     [](HWND w) { PostMessageA(w, WM_SYSCOMMAND, SC_RESTORE, 0); }},
    {"ShowWindow SW_MINIMIZE and SW_RESTORE", [](HWND w) { ShowWindow(w, SW_MINIMIZE); },
     [](HWND w) { ShowWindow(w, SW_RESTORE); }},
    // What showing the desktop and coming back from the taskbar do.
    {"ShowWindow SW_SHOWMINNOACTIVE and SW_SHOWNORMAL", [](HWND w) { ShowWindow(w, SW_SHOWMINNOACTIVE); },
     [](HWND w) { ShowWindow(w, SW_SHOWNORMAL); }},
};

}  // namespace

void minimiseCase(const CaseArguments& arguments) {
    Program program(arguments.program, arguments.startDirectory);
    HWND form = waitForWindow(program.thread(), nullptr, arguments.caption.c_str(), patience);
    check(form != nullptr, "no window captioned \"%s\" appeared", arguments.caption.c_str());
    if (!form || !waitOpaque(form, patience)) return;
    const SIZE normal = outerSize(form);

    for (const Way& way : ways) {
        // Twice: the first restore must not leave anything behind that spoils the second.
        for (int round = 1; round <= 2; ++round) {
            way.minimise(form);
            if (!waitIconic(form, true)) {
                check(false, "%s (round %d): the window was not minimised", way.name, round);
                return;
            }
            MINMAXINFO info;
            check(trackingSizes(form, info), "%s: the minimised window does not answer WM_GETMINMAXINFO", way.name);
            check(sameSize({info.ptMinTrackSize.x, info.ptMinTrackSize.y}, normal) &&
                      sameSize({info.ptMaxTrackSize.x, info.ptMaxTrackSize.y}, normal),
                  "%s (round %d): minimised, the tracking sizes are %ldx%ld to %ldx%ld, not %ldx%ld", way.name,
                  round, info.ptMinTrackSize.x, info.ptMinTrackSize.y, info.ptMaxTrackSize.x,
                  info.ptMaxTrackSize.y, normal.cx, normal.cy);
            way.restore(form);
            SIZE restored = {};
            check(waitRestored(form, normal, restored), "%s (round %d): restored at %ldx%ld, not %ldx%ld",
                  way.name, round, restored.cx, restored.cy, normal.cx, normal.cy);
        }
    }

    // Still the working window afterwards: it closes as usual.
    PostMessageA(form, WM_CLOSE, 0, 0);
    DWORD code = 1;
    check(program.waitExit(patience, code) && code == 0, "the program did not end cleanly after its window closed");
}
