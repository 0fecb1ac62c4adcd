// What the window looks like at start: caption, sizes, every control, the memo, and that its size
// cannot be changed.
#include <cstdio>
#include <vector>

#include "cases.h"
#include "program_form.h"
#include "version.h"
#include "support.h"

using namespace driver;

namespace {

// One row of the table in layoutCase. The text is handed to findChild as it stands; where it is
// null, the messages name the control by its class instead.
struct ExpectedControl {
    const char* className;
    const char* text;
    RECT rect;  // in the panel's client coordinates
};

// Exact comparison without tolerance: a control that is one pixel off fails its check.
bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Reads the file in blocks of up to 4096 bytes and appends them unchanged, so line ends stay as
// they are in the file. A file that cannot be opened gives an empty string, which the caller
// cannot tell from an empty file.
std::string fileContent(const std::string& path) {
    std::string content;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return content;
    char block[4096];
    DWORD n;
    while (ReadFile(file, block, sizeof block, &n, nullptr) && n > 0) content.append(block, n);
    CloseHandle(file);
    return content;
}

}  // namespace

void layoutCase(const CaseArguments& arguments) {
    // The pointer is placed before the program starts, because the window is expected on the
    // monitor under it. The same point picks the monitor for the centring check below.
    const POINT pointer = {700, 500};
    SetCursorPos(pointer.x, pointer.y);
    Program program(arguments.program, arguments.startDirectory);
    HWND form = shownForm(program, arguments);
    if (!form) return;

    SIZE client = clientSize(form);
    check(client.cx == 337 && client.cy == 393, "client size %ldx%ld, not 337x393", client.cx, client.cy);
    LONG style = GetWindowLongA(form, GWL_STYLE);
    // All these bits must be set, and further ones are allowed. The sizing frame is among them
    // although the size is fixed; resizeCase checks that the frame does not work.
    const LONG frame = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME;
    check((style & frame) == frame, "window style %08lx lacks part of the standard frame", style);

    // Centred on the full rectangle of the monitor under the pointer, halves truncated.
    MONITORINFO monitor = {};
    // GetMonitorInfoA fails unless the size is filled in first.
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromPoint(pointer, MONITOR_DEFAULTTOPRIMARY), &monitor);
    RECT outer;
    GetWindowRect(form, &outer);
    const RECT& m = monitor.rcMonitor;
    LONG width = outer.right - outer.left, height = outer.bottom - outer.top;
    // For example, a window 353 wide on a monitor from 0 to 1024 has (1024 - 353) / 2 = 335.5, so
    // its left edge is expected at 335.
    check(outer.left == m.left + (m.right - m.left - width) / 2 && outer.top == m.top + (m.bottom - m.top - height) / 2,
          "window at (%ld, %ld) is not centred on the monitor (%ld, %ld)-(%ld, %ld)", outer.left, outer.top, m.left,
          m.top, m.right, m.bottom);

    HWND panel = findChild(form, "SelfpatchPanel", nullptr);
    check(panel != nullptr, "no background panel");
    if (!panel) return;
    check(sameRect(rectInParent(panel), RECT{0, 0, 337, 393}), "the panel does not fill the client area");

    // Right and bottom edges are exclusive, as usual for a RECT: "Select file" ends at 110 and
    // "Patch!" starts at 110, so the two touch without sharing a pixel.
    const ExpectedControl visible[] = {
        {"Static", "     Status: waiting...", {194, 366, 326, 388}},
        {"Edit", nullptr, {5, 237, 325, 326}},
        {"Button", "Select file", {5, 335, 110, 357}},
        {"Button", "Patch!", {110, 335, 220, 357}},
        {"Button", "About...", {220, 335, 325, 357}},
        {"Button", "Create a backup copy of the file", {4, 362, 194, 384}},
        {"SelfpatchPicture", nullptr, {5, 5, 325, 229}},
    };
    // Positions inside the panel are relative to its client area, inside its raised edge.
    POINT origin = {0, 0};
    // Maps the corner of the panel's client area into the form's. Since the panel itself has to
    // start at (0, 0) there, what comes out is the thickness of its edge.
    MapWindowPoints(panel, form, &origin, 1);
    check(origin.x > 0 && origin.y > 0, "the panel has no raised edge");

    // Holds the real rectangles of the controls that were found. The numbers in the overlap
    // message count these, so a missing control shifts the ones after it.
    std::vector<RECT> rects;
    for (const ExpectedControl& expected : visible) {
        HWND control = findChild(panel, expected.className, expected.text);
        const char* name = expected.text ? expected.text : expected.className;
        check(control != nullptr, "no control %s", name);
        if (!control) continue;
        RECT rect = rectInParent(control);
        rects.push_back(rect);
        check(sameRect(rect, expected.rect), "%s at (%ld, %ld)-(%ld, %ld), not (%ld, %ld)-(%ld, %ld)", name, rect.left,
              rect.top, rect.right, rect.bottom, expected.rect.left, expected.rect.top, expected.rect.right,
              expected.rect.bottom);
        check(IsWindowVisible(control) != 0, "%s is not visible", name);
    }
    for (size_t i = 0; i < rects.size(); ++i) {
        // Starting at i + 1 compares each pair once and no control with itself. IntersectRect
        // returns zero for rectangles that merely touch, so neighbouring buttons pass.
        for (size_t j = i + 1; j < rects.size(); ++j) {
            RECT common;
            check(!IntersectRect(&common, &rects[i], &rects[j]), "controls %zu and %zu overlap", i, j);
        }
    }

    // The grid is kept out of the table because it has to be hidden and lies within the picture's
    // area, (5, 5)-(325, 229); there it would fail both the visibility and the overlap check.
    HWND grid = findChild(panel, "SelfpatchStringGrid", nullptr);
    check(grid != nullptr, "no record grid");
    if (grid) {
        check(!IsWindowVisible(grid), "the record grid is visible");
        check(sameRect(rectInParent(grid), RECT{77, 85, 141, 149}), "the record grid is not at (77, 85), 64 x 64");
    }

    // A missing memo, button or check box has already been reported by the loop over the table, so
    // the tests for null from here on only skip the follow-up checks.
    HWND memo = findChild(panel, "Edit", nullptr);
    if (memo) {
        LONG memoStyle = GetWindowLongA(memo, GWL_STYLE);
        const LONG wanted = ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL;
        check((memoStyle & wanted) == wanted, "memo style %08lx: not multi-line, read-only, vertical scrolling",
              memoStyle);
        // Without these two styles a multi-line edit control wraps long lines at its right edge
        // instead of scrolling sideways.
        check(!(memoStyle & (WS_HSCROLL | ES_AUTOHSCROLL)), "memo scrolls horizontally (style %08lx)", memoStyle);
        check((GetWindowLongA(memo, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0, "memo has no sunken edge");
    }
    HWND patch = findChild(panel, "Button", "Patch!");
    if (patch) check(IsWindowEnabled(patch) != 0, "\"Patch!\" is disabled at start");
    HWND backup = findChild(panel, "Button", "Create a backup copy of the file");
    if (backup) {
        // The button type is a number in the low bits, not a set of flags, so it is masked out and
        // compared as a whole.
        check((GetWindowLongA(backup, GWL_STYLE) & BS_TYPEMASK) == BS_AUTOCHECKBOX, "the backup box is no check box");
        check(SendMessageA(backup, BM_GETCHECK, 0, 0) == BST_UNCHECKED, "the backup box is checked at start");
    }
}

// The expected text is either built here from the program file's size and the caption, or, when
// extra names a file, read from that file. The comparison is exact, including spaces at line ends
// and CR LF.
void memoCase(const CaseArguments& arguments) {
    Program program(arguments.program, arguments.startDirectory);
    HWND form = shownForm(program, arguments);
    if (!form) return;
    HWND panel = findChild(form, "SelfpatchPanel", nullptr);
    HWND memo = panel ? findChild(panel, "Edit", nullptr) : nullptr;
    check(memo != nullptr, "no memo");
    if (!memo) return;

    std::string expected;
    if (arguments.extra.empty()) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        // The size in the memo is that of the program file itself, so it is read from disk and the
        // case works for any build.
        GetFileAttributesExA(arguments.program.c_str(), GetFileExInfoStandard, &data);
        char size[32];
        std::snprintf(size, sizeof size, "%lu", data.nFileSizeLow);
        // "bites" is the system's own text, spelling included.
        expected = std::string(" The following executable patch was created by\r\n") +
                   " selfpatch version " SELFPATCH_VERSION "!\r\n" + " Parameters:\r\n" +
                   " Date of creation: 03/2/2017 7:5:4      \r\n" + " The size of the patch: " + size +
                   " bites\r\n" + " Name of patch: " + arguments.caption + ".exe";
    } else {
        expected = fileContent(arguments.extra);
    }
    std::string shown = windowText(memo);
    check(shown == expected, "memo shows\n[%s]\nexpected\n[%s]", shown.c_str(), expected.c_str());
}

void resizeCase(const CaseArguments& arguments) {
    Program program(arguments.program, arguments.startDirectory);
    HWND form = shownForm(program, arguments);
    if (!form) return;
    RECT before;
    GetWindowRect(form, &before);
    LONG width = before.right - before.left, height = before.bottom - before.top;

    // Tries a larger and then a smaller size, both reckoned from the original one, since a mere
    // upper or lower limit would stop only one of them. SWP_NOMOVE makes the zero position
    // ignored.
    SetWindowPos(form, nullptr, 0, 0, width + 120, height + 80, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(form, nullptr, 0, 0, width - 100, height - 90, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // SetWindowPos on another thread's window returns once that thread has handled it.
    check(sync(form), "the program does not answer");
    RECT after;
    GetWindowRect(form, &after);
    check(after.right - after.left == width && after.bottom - after.top == height,
          "a resize changed the window from %ldx%ld to %ldx%ld", width, height, after.right - after.left,
          after.bottom - after.top);

    // No border or corner offers sizing; the caption still moves the window.
    auto hit = [form](LONG x, LONG y) {
        // The hit test takes screen coordinates, which is what GetWindowRect gives. The timeout
        // keeps a hanging program from blocking the driver; result then stays 0, which is no
        // sizing code, so the failure shows in this check and not in the caller's.
        DWORD_PTR result = 0;
        check(SendMessageTimeoutA(form, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_NORMAL, Patience, &result) != 0,
              "the program does not answer a hit test");
        return static_cast<LONG>(result);
    };
    // The points lie one pixel in from the outermost one: right and bottom are exclusive, so the
    // last column is right - 1 and right - 2 matches left + 1 on the other side.
    const struct {
        const char* name;
        LONG x, y;
    } edges[] = {
        {"left border", after.left + 1, (after.top + after.bottom) / 2},
        {"right border", after.right - 2, (after.top + after.bottom) / 2},
        {"bottom border", (after.left + after.right) / 2, after.bottom - 2},
        {"top-left corner", after.left + 1, after.top + 1},
        {"bottom-right corner", after.right - 2, after.bottom - 2},
    };
    for (const auto& edge : edges) {
        LONG result = hit(edge.x, edge.y);
        // The sizing codes for the four borders and four corners run without a gap from HTLEFT
        // (10) to HTBOTTOMRIGHT (17), so one range test covers them.
        check(result < HTLEFT || result > HTBOTTOMRIGHT, "the %s answers the sizing hit %ld", edge.name, result);
    }
    // Goes down past the frame and 4 pixels into the caption; with a frame of 4 that is top + 8.
    // The horizontal middle keeps clear of the icon and the buttons, which answer with codes of
    // their own.
    check(hit((after.left + after.right) / 2, after.top + GetSystemMetrics(SM_CYFRAME) + 4) == HTCAPTION,
          "the caption does not answer HTCAPTION");
}
