#include "platform/thread.h"

#include <condition_variable>
#include <ctime>
#include <mutex>
#include <pthread.h>

#include "platform/virtual_device.h"

namespace platform {

namespace {
// The sleep gate: while closed, every sleepMs waits for a permit from the test.
struct Gate {
    std::mutex lock;
    std::condition_variable changed;
    bool closed = false;
    int permits = 0;
    int sleepers = 0;
    int running = 0;  // threads started here that have not ended
};
// Never destroyed: a thread may still sleep while the process ends.
Gate& gate = *new Gate;

void* trampoline(void* parameter) {
    (*static_cast<Thread::Body*>(parameter))();
    std::lock_guard<std::mutex> hold(gate.lock);
    --gate.running;
    gate.changed.notify_all();
    return nullptr;
}
}  // namespace

bool Thread::start(Body body) {
    join();
    body_ = body;
    pthread_t t;
    {
        std::lock_guard<std::mutex> hold(gate.lock);
        ++gate.running;
    }
    if (pthread_create(&t, nullptr, trampoline, &body_) != 0) {
        std::lock_guard<std::mutex> hold(gate.lock);
        --gate.running;
        return false;
    }
    handle_ = static_cast<uintptr_t>(t);
    return true;
}

// Real-time scheduling needs privileges the tests and tools do not have; normal priority suffices.
void Thread::setTimeCritical() {}

void Thread::join() {
    if (handle_ == 0) return;
    pthread_join(static_cast<pthread_t>(handle_), nullptr);
    handle_ = 0;
}

void sleepMs(uint32_t ms) {
    {
        std::unique_lock<std::mutex> hold(gate.lock);
        if (gate.closed) {
            ++gate.sleepers;
            gate.changed.notify_all();
            gate.changed.wait(hold, [] { return !gate.closed || gate.permits > 0; });
            if (gate.closed) --gate.permits;
            --gate.sleepers;
            gate.changed.notify_all();
            return;
        }
    }
    timespec t{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&t, &t) != 0) {
    }
}

namespace virtual_device {

void closeSleepGate() {
    std::lock_guard<std::mutex> hold(gate.lock);
    gate.closed = true;
    gate.permits = 0;
}

void openSleepGate() {
    std::lock_guard<std::mutex> hold(gate.lock);
    gate.closed = false;
    gate.changed.notify_all();
}

bool waitForSleeper() {
    std::unique_lock<std::mutex> hold(gate.lock);
    gate.changed.wait_for(hold, std::chrono::seconds(10), [] {
        return (gate.sleepers > 0 && gate.permits == 0) || gate.running == 0;
    });
    return gate.sleepers > 0 && gate.permits == 0;
}

bool stepSleeps(int n) {
    for (int i = 0; i < n; ++i) {
        if (!waitForSleeper()) return false;
        {
            std::lock_guard<std::mutex> hold(gate.lock);
            ++gate.permits;
            gate.changed.notify_all();
        }
        // The sleeper has taken its permit once the count is back to zero; then wait for it to
        // come back to the gate, so the caller sees everything it did in between.
        std::unique_lock<std::mutex> hold(gate.lock);
        if (!gate.changed.wait_for(hold, std::chrono::seconds(10),
                                   [] { return gate.permits == 0 || gate.running == 0; }))
            return false;
    }
    return waitForSleeper();
}

}  // namespace virtual_device

}  // namespace platform
