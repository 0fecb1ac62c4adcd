// Shows the program for a screenshot: starts it, waits until it is fully opaque (printing when it
// was shown and when it was opaque), creates the file EXTRA, waits until the caller removes it,
// then closes the window as a user would and waits for the program to end.
#include <cstdio>

#include "cases.h"
#include "support.h"

using namespace driver;

void showCase(const CaseArguments& arguments) {
    double started = nowMs();
    Program program(arguments.program, arguments.startDirectory);
    HWND form = waitForWindow(program.thread(), nullptr, arguments.caption.c_str(), 30000);
    check(form != nullptr, "no window captioned \"%s\" appeared", arguments.caption.c_str());
    if (!form) return;
    double end = nowMs() + 10000;
    while (!IsWindowVisible(form) && nowMs() < end) Sleep(1);
    double shown = nowMs();
    check(waitOpaque(form, 10000), "the window did not become opaque");
    std::printf("window shown %.0f ms after start, fully opaque %.0f ms after start\n", shown - started,
                nowMs() - started);
    std::fflush(stdout);

    CloseHandle(CreateFileA(arguments.extra.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    end = nowMs() + 30000;
    while (GetFileAttributesA(arguments.extra.c_str()) != INVALID_FILE_ATTRIBUTES && nowMs() < end) Sleep(20);

    PostMessageA(form, WM_CLOSE, 0, 0);
    DWORD code = 1;
    check(program.waitExit(10000, code) && code == 0, "the program did not end cleanly");
}
