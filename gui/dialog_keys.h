// The keyboard of a form as in a dialog: Tab and Shift+Tab move the focus through its controls
// that are tab stops, in the order they were made (into panels too, which pass the keyboard on),
// Space presses the focused button or ticks the focused check box, and Enter presses the focused
// push button.
#pragma once
#include <windows.h>

namespace gui {

class Form;

// For the message loop, with each message before it is translated and dispatched: true when
// the message was a key of the form's and has been handled (dispatched included).
bool handleDialogKey(Form& form, MSG& message);

}  // namespace gui
