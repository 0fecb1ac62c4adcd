#include "gui/timer.h"

#include "gui/form.h"

namespace gui {

// The timer's identifier on the owner's window is its own address, so WM_TIMER finds it.
Timer::Timer(Form& owner, unsigned intervalMs) : owner_(owner), interval_(intervalMs) {}

Timer::~Timer() { stop(); }

void Timer::start() {
    if (running_) return;
    running_ = true;
    SetTimer(owner_.handle(), reinterpret_cast<UINT_PTR>(this), interval_, nullptr);
}

void Timer::stop() {
    if (!running_) return;
    running_ = false;
    if (owner_.handle()) KillTimer(owner_.handle(), reinterpret_cast<UINT_PTR>(this));
}

}  // namespace gui
