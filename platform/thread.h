// A thread running a plain function, and sleeping: the music player's output thread and the
// window's search for its target use it. Win32 side: CreateThread and friends; POSIX side: pthreads, with a sleep gate the
// tests use to step the thread one sleep at a time (platform/virtual_device.h).
#pragma once
#include <cstdint>

namespace platform {

class Thread {
public:
    using Body = void (*)();

    Thread() = default;
    // Waits for a thread still running: a thread must never outlive the object it was started by.
    ~Thread() { join(); }
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts body on a new thread (default stack, running at once). False if none was created.
    bool start(Body body);
    // Raises the thread to the highest priority the system gives (time-critical on Windows).
    void setTimeCritical();
    // Waits without a time-out for the thread to end and releases it; nothing when there is none.
    // The thread may have ended long before.
    void join();
    bool exists() const { return handle_ != 0; }

private:
    uintptr_t handle_ = 0;
    Body body_ = nullptr;
};

// Suspends the calling thread for about ms milliseconds.
void sleepMs(uint32_t ms);

}  // namespace platform
