// Shows the program for a screenshot: starts it, waits until it is fully opaque (printing when it
// was shown and when it was opaque) and drawn, creates the file EXTRA, waits until the caller
// removes it, then closes the window as a user would and waits for the program to end.
#include <cstdio>

#include "cases.h"
#include "program_form.h"
#include "support.h"

using namespace driver;

void showCase(const CaseArguments& arguments) {
    double started = nowMs();
    Program program(arguments.program, arguments.startDirectory);
    HWND form = foundForm(program, arguments);
    if (!form) return;
    double end = nowMs() + Patience;
    while (!IsWindowVisible(form) && nowMs() < end) Sleep(1);
    double shown = nowMs();
    check(waitOpaque(form, Patience), "the window did not become opaque");
    std::printf("window shown %.0f ms after start, fully opaque %.0f ms after start\n", shown - started,
                nowMs() - started);
    std::fflush(stdout);
    check(waitDrawn(form, Patience), "the window was not drawn");

    check(handOver(arguments.extra, Patience), "nobody took the screenshot");
    PostMessageA(form, WM_CLOSE, 0, 0);
    DWORD code = 1;
    check(program.waitExit(Patience, code) && code == 0, "the program did not end cleanly");
}
