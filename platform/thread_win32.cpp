/*
 * Runs a Body on a Win32 thread: start() launches it, join() waits for its end and closes the
 * handle, and a handle_ of 0 means there is nothing to join.
 */
#include "platform/thread.h"

#include <windows.h>

namespace platform {

namespace {
DWORD WINAPI trampoline(LPVOID parameter) {
    (*static_cast<Thread::Body*>(parameter))();
    return 0;
}
}  // namespace

bool Thread::start(Body body) {
    // A running thread executes body_ in place, so it must end before body_ is overwritten.
    join();
    body_ = body;
    HANDLE h = CreateThread(nullptr, 0, trampoline, &body_, 0, nullptr);
    if (h == nullptr) return false;
    handle_ = reinterpret_cast<uintptr_t>(h);
    return true;
}

void Thread::setTimeCritical() {
    if (handle_ != 0)
        SetThreadPriority(reinterpret_cast<HANDLE>(handle_), THREAD_PRIORITY_TIME_CRITICAL);
}

void Thread::join() {
    if (handle_ == 0) return;
    HANDLE h = reinterpret_cast<HANDLE>(handle_);
    WaitForSingleObject(h, INFINITE);
    CloseHandle(h);
    handle_ = 0;
}

void sleepMs(uint32_t ms) { Sleep(ms); }

}  // namespace platform
