// The keyboard of a form as in a dialog: Tab and Shift+Tab move the focus through its controls
// that are tab stops, in the order they were made (into panels too, which pass the keyboard on),
// Space presses the focused button or ticks the focused check box, and Enter presses the focused
// push button.
#pragma once
#include <windows.h>

namespace gui {

class Form;

// Handles a key of the form's for the message loop, which calls it with each message before
// translating and dispatching it. Returns true when the message was one and has been handled
// (dispatched included).
bool handleDialogKey(Form& form, MSG& message);

}  // namespace gui
