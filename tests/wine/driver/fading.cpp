// Fading in at start-up, fading out before closing, and how close requests are answered.
#include <vector>

#include "cases.h"
#include "support.h"

using namespace driver;

namespace {

HWND findForm(Program& program, const CaseArguments& arguments) {
    HWND form = waitForWindow(program.thread(), nullptr, arguments.caption.c_str(), 20000);
    check(form != nullptr, "no window captioned \"%s\" appeared", arguments.caption.c_str());
    return form;
}

// The distinct opacities the window shows until it is gone (or timeoutMs pass), in order.
std::vector<int> followUntilGone(HWND form, DWORD timeoutMs) {
    std::vector<int> seen;
    double end = nowMs() + timeoutMs;
    while (nowMs() < end) {
        int value = opacity(form);
        if (!IsWindow(form)) break;
        if (seen.empty() || seen.back() != value) seen.push_back(value);
        Sleep(1);
    }
    return seen;
}

void checkFadingOut(const std::vector<int>& seen, int from) {
    check(!seen.empty(), "no opacity seen while fading out");
    // The first wrong step is reported; the rest would repeat it.
    for (size_t i = 0; i < seen.size(); ++i) {
        bool step = seen[i] % 5 == 0 && seen[i] <= from && (i == 0 || seen[i] < seen[i - 1]);
        check(step, "opacity %d after %d during the fade-out (from %d)", seen[i], i > 0 ? seen[i - 1] : from, from);
        if (!step) break;
    }
    // The close is accepted at 10, on the tick after the one that reached it: never below 10.
    if (!seen.empty()) {
        check(seen.back() >= 10 && seen.back() <= 15, "the window closed at opacity %d, not 10", seen.back());
    }
}

void checkEndedCleanly(Program& program) {
    DWORD code = 1;
    check(program.waitExit(10000, code), "the program did not end after its window closed");
    check(code == 0, "exit code %lu", code);
}

}  // namespace

void fadeInCase(const CaseArguments& arguments) {
    Program program(arguments.program, arguments.startDirectory);
    HWND form = findForm(program, arguments);
    if (!form) return;
    std::vector<int> seen;
    double end = nowMs() + 10000;
    while (nowMs() < end && !(IsWindowVisible(form) && !layered(form))) {
        if (IsWindowVisible(form)) {
            int value = opacity(form);
            if (seen.empty()) check(layered(form) && value <= 20, "first shown at opacity %d", value);
            if (seen.empty() || seen.back() != value) seen.push_back(value);
        }
        Sleep(1);
    }
    check(IsWindowVisible(form) && !layered(form), "the window is still layered after 10 s");
    if (seen.empty() || seen.back() != opacity(form)) seen.push_back(opacity(form));
    for (size_t i = 0; i < seen.size(); ++i) {
        bool step = seen[i] % 5 == 0 && (i == 0 || seen[i] > seen[i - 1]);
        check(step, "opacity %d after %d during the fade-in", seen[i], i > 0 ? seen[i - 1] : 0);
        if (!step) break;
    }
    check(seen.size() >= 10, "only %zu opacities seen: no gradual fade-in", seen.size());
    check(seen.back() == 255, "fade-in ended at %d", seen.back());
    Sleep(200);
    check(!layered(form) && opacity(form) == 255, "the window became layered again after the fade-in");
}

void closeAfterFadeInCase(const CaseArguments& arguments) {
    Program program(arguments.program, arguments.startDirectory);
    HWND form = findForm(program, arguments);
    if (!form) return;
    check(waitOpaque(form, 10000), "the window did not become opaque");
    PostMessageA(form, WM_CLOSE, 0, 0);
    std::vector<int> seen = followUntilGone(form, 10000);
    check(!IsWindow(form), "the window did not close within 10 s");
    // The first request was refused: the window faded through many steps before it closed.
    check(seen.size() >= 20, "only %zu opacities seen before closing", seen.size());
    checkFadingOut(seen, 255);
    checkEndedCleanly(program);
}

void closeTwiceCase(const CaseArguments& arguments) {
    Program program(arguments.program, arguments.startDirectory);
    HWND form = findForm(program, arguments);
    if (!form) return;
    check(waitOpaque(form, 10000), "the window did not become opaque");
    PostMessageA(form, WM_CLOSE, 0, 0);
    double end = nowMs() + 10000;
    while (IsWindow(form) && opacity(form) > 150 && nowMs() < end) Sleep(1);
    int before = opacity(form);
    PostMessageA(form, WM_CLOSE, 0, 0);
    std::vector<int> seen = followUntilGone(form, 10000);
    check(!IsWindow(form), "the window did not close within 10 s");
    check(seen.size() >= 10, "the second request closed the window at once (opacities seen: %zu)", seen.size());
    checkFadingOut(seen, before);
    checkEndedCleanly(program);
}

void closeDuringFadeInCase(const CaseArguments& arguments) {
    Program program(arguments.program, arguments.startDirectory);
    HWND form = findForm(program, arguments);
    if (!form) return;
    double end = nowMs() + 10000;
    while (!(IsWindowVisible(form) && opacity(form) >= 100) && nowMs() < end) Sleep(1);
    int at = opacity(form);
    check(at >= 100 && at < 255 && layered(form), "could not catch the fade-in (opacity %d)", at);
    PostMessageA(form, WM_CLOSE, 0, 0);
    std::vector<int> seen = followUntilGone(form, 10000);
    check(!IsWindow(form), "the window did not close within 10 s of a request during the fade-in");
    // A tick or two of the fade-in may come before the request is handled.
    checkFadingOut(seen, at + 10);
    checkEndedCleanly(program);
}

void closeAtStartCase(const CaseArguments& arguments) {
    check(GetFileAttributesA(arguments.extra.c_str()) != INVALID_FILE_ATTRIBUTES, "no self copy %s to start with",
          arguments.extra.c_str());
    Program program(arguments.program, arguments.startDirectory);
    HWND form = findForm(program, arguments);
    if (!form) return;
    PostMessageA(form, WM_CLOSE, 0, 0);
    std::vector<int> seen = followUntilGone(form, 5000);
    check(!IsWindow(form), "the window did not close at once");
    for (int value : seen) check(value <= 10, "the window reached opacity %d after an immediate close", value);
    checkEndedCleanly(program);
    check(GetFileAttributesA(arguments.extra.c_str()) == INVALID_FILE_ATTRIBUTES, "the self copy %s is still there",
          arguments.extra.c_str());
}
