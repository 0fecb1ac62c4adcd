// Fades the window in after start-up and out before it closes: the ticks of the two timers and
// the close handler. The steps themselves are in fade_steps.cpp.
#include "shell/fade_steps.h"
#include "shell/self_copy.h"
#include "shell/Unit1.h"
#include "shell/target_finding.h"

void MainForm::FadeInTimerTick(gui::Object&) {
    gui::Form& form = *MainFormInstance->Form1;
    if (std::optional<uint8_t> next = FadeInStep(form.opacity())) {
        form.setOpacity(*next);
    } else {
        MainFormInstance->FadeInTimer->stop();
    }
}

void MainForm::FadeOutTimerTick(gui::Object&) {
    gui::Form& form = *MainFormInstance->Form1;
    if (std::optional<uint8_t> next = FadeOutStep(form.opacity())) {
        form.setOpacity(*next);
    } else {
        // Queued, so the request is handled before the next tick; the timer keeps running and
        // asks again while the window stays.
        PostMessageW(form.handle(), WM_CLOSE, 0, 0);
    }
}

void MainForm::Form1Close(gui::Object&, bool& accept) {
    MainForm& self = *MainFormInstance;
    // A request during the fade-in ends it: both timers at once would hold the opacity still.
    self.FadeInTimer->stop();
    self.FadeOutTimer->start();
    if (!CloseAllowed(self.Form1->opacity())) accept = false;
    // Closing, the window selects nothing more; Form1 goes once a request is accepted.
    StopTargetSearch();
    // Whatever happens to the request, the self copy goes.
    ReleaseSelfCopy();
}
