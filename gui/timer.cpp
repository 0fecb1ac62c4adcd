/*
 * Runs a system timer on the form's window, under the identifier that the form gave at
 * construction.
 */
#include "gui/timer.h"

#include "gui/form.h"

namespace gui {

Timer::Timer(Form& owner, unsigned intervalMs) : owner_(owner), id_(owner.addTimer(*this)), interval_(intervalMs) {}

Timer::~Timer() {
    stop();
    owner_.removeTimer(*this);
}

void Timer::start() {
    if (running_) return;
    running_ = true;
    SetTimer(owner_.handle(), id_, interval_, nullptr);
}

void Timer::stop() {
    if (!running_) return;
    running_ = false;
    // The handle is null once the form's window is gone, and its timers went with it.
    if (owner_.handle()) KillTimer(owner_.handle(), id_);
}

}  // namespace gui
