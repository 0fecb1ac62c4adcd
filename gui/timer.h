// A message-based timer of a form: its ticks arrive as WM_TIMER through the message loop (or
// through the loop of a modal box that is open at the time). The form finds the timer by its
// identifier among its own (see Form::timer).
#pragma once
#include <windows.h>

#include "gui/object.h"

namespace gui {

class Form;

class Timer : public Object {
public:
    Timer(Form& owner, unsigned intervalMs);
    ~Timer() override;

    // Starts or stops the timer; starting a running timer or stopping a stopped one changes
    // nothing.
    void start();
    void stop();
    bool running() const { return running_; }
    UINT_PTR id() const { return id_; }

    Notify onTick;
    void tick() { onTick(*this); }

private:
    Form& owner_;
    UINT_PTR id_;
    unsigned interval_;
    bool running_ = false;
};

}  // namespace gui
