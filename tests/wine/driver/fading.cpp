// Fading in at start-up, fading out before closing, and how close requests are answered.
#include <cstdio>
#include <vector>

#include "cases.h"
#include "program_form.h"
#include "support.h"

using namespace driver;

namespace {

// The opacity the program's fades move by on each tick.
constexpr int FadeStep = 5;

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
    check(program.waitExit(Patience, code), "the program did not end after its window closed");
    check(code == 0, "exit code %lu", code);
}

}  // namespace

void fadeInCase(const CaseArguments& arguments) {
    Program program(arguments.program, arguments.startDirectory);
    HWND form = foundForm(program, arguments);
    if (!form) return;
    std::vector<int> seen;
    double end = nowMs() + Patience;
    while (nowMs() < end && !(IsWindowVisible(form) && !layered(form))) {
        if (IsWindowVisible(form)) {
            int value = opacity(form);
            if (seen.empty()) check(layered(form) && value <= 20, "first shown at opacity %d", value);
            if (seen.empty() || seen.back() != value) seen.push_back(value);
        }
        Sleep(1);
    }
    check(IsWindowVisible(form) && !layered(form), "the window is still layered after %lu s", Patience / 1000);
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
    HWND form = foundForm(program, arguments);
    if (!form) return;
    check(waitOpaque(form, Patience), "the window did not become opaque");
    // The caller may want the program to go on for a while (to hear its music, say).
    if (!arguments.extra.empty()) check(handOver(arguments.extra, Patience), "the caller did not let the window close");
    PostMessageA(form, WM_CLOSE, 0, 0);
    std::vector<int> seen = followUntilGone(form, Patience);
    check(!IsWindow(form), "the window did not close");
    // The first request was refused: the window faded through many steps before it closed.
    check(seen.size() >= 20, "only %zu opacities seen before closing", seen.size());
    checkFadingOut(seen, 255);
    checkEndedCleanly(program);
}

void closeTwiceCase(const CaseArguments& arguments) {
    Program program(arguments.program, arguments.startDirectory);
    HWND form = foundForm(program, arguments);
    if (!form) return;
    check(waitOpaque(form, Patience), "the window did not become opaque");
    PostMessageA(form, WM_CLOSE, 0, 0);
    double end = nowMs() + Patience;
    while (IsWindow(form) && opacity(form) > 150 && nowMs() < end) Sleep(1);
    int before = opacity(form);
    PostMessageA(form, WM_CLOSE, 0, 0);
    std::vector<int> seen = followUntilGone(form, Patience);
    check(!IsWindow(form), "the window did not close");
    check(seen.size() >= 10, "the second request closed the window at once (opacities seen: %zu)", seen.size());
    checkFadingOut(seen, before);
    checkEndedCleanly(program);
}

void closeDuringFadeInCase(const CaseArguments& arguments) {
    // The request has to reach the window while it fades in, from opacity 100 on. The program is
    // held still while the driver reads the opacity and posts the request, and timer messages come
    // only when no posted one waits, so the request is handled before any further tick but the one
    // the program may be in the middle of. A driver held up on a loaded machine until the fade-in
    // was (nearly) over tries again with a fresh program.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        Program program(arguments.program, arguments.startDirectory);
        HWND form = foundForm(program, arguments);
        if (!form) return;
        double end = nowMs() + Patience;
        while (!(IsWindowVisible(form) && opacity(form) >= 100) && nowMs() < end) Sleep(1);
        if (!(IsWindowVisible(form) && opacity(form) >= 100)) {
            check(false, "the window did not fade in to opacity 100");
            return;
        }
        int at = 255;
        {
            Suspended still(program.thread());
            check(still.ok(), "cannot hold the program still");
            if (!still.ok()) return;
            at = opacity(form);
            if (at + FadeStep < 255) PostMessageA(form, WM_CLOSE, 0, 0);
        }
        if (at + FadeStep < 255) {
            std::vector<int> seen = followUntilGone(form, Patience);
            // A tick the program was in the middle of may land after the driver let it go.
            if (seen.size() >= 2 && seen[0] == at && seen[1] == at + FadeStep) seen.erase(seen.begin());
            check(!IsWindow(form), "the window did not close after a request during the fade-in");
            checkFadingOut(seen, at + FadeStep);
            checkEndedCleanly(program);
            return;
        }
        std::printf("attempt %d: the driver looked at opacity %d, too late in the fade-in\n", attempt, at);
    }
    check(false, "could not catch the fade-in");
}

void closeAtStartCase(const CaseArguments& arguments) {
    // The request has to come before the fade-in has gone beyond its first step: while the window
    // is not shown yet (its message loop has not begun) or is still at opacity 0 or 5. The program
    // is held still while the driver looks and posts, as above; a driver held up until later tries
    // again with a fresh program.
    bool caught = false;
    for (int attempt = 1; attempt <= 3; ++attempt) {
        Program program(arguments.program, arguments.startDirectory);
        HWND form = foundForm(program, arguments);
        if (!form) return;
        bool posted = false;
        int at = 255;
        {
            Suspended still(program.thread());
            check(still.ok(), "cannot hold the program still");
            if (!still.ok()) return;
            at = opacity(form);
            posted = !IsWindowVisible(form) || at + FadeStep <= 10;
            if (posted) PostMessageA(form, WM_CLOSE, 0, 0);
        }
        if (!posted) {
            std::printf("attempt %d: the driver looked at opacity %d, too late after the start\n", attempt, at);
            continue;
        }
        std::vector<int> seen = followUntilGone(form, Patience);
        check(!IsWindow(form), "the window did not close");
        for (int value : seen) check(value <= 10, "the window reached opacity %d after an immediate close", value);
        checkEndedCleanly(program);
        caught = true;
        break;
    }
    check(caught, "could not close the window right at the start");
}
