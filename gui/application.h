// The program as the GUI layer sees it: one main window, which owns the message boxes and whose
// message loop runs the program, and the click handlers that are running at any moment.
#pragma once
#include <memory>

namespace gui {

class Form;

// Makes form the main window; it is released when run() returns.
void setMainWindow(std::unique_ptr<Form> form);
Form* mainWindow();

// Shows the main window (whose onShown then comes first in its message loop), dispatches
// messages, the main window's dialog keys first (dialog_keys.h), until the program is marked
// terminated, then releases the main window and everything it owns. Returns the exit code.
int run();

// Shows a modal box with an OK button and no icon, owned by the main window, captioned with its
// current caption and brought to the foreground. Returns when it is dismissed.
void showMessage(const char* text);
// Shows the same box with Yes and No buttons, No the default (Enter answers No). Returns true for
// Yes.
bool askYesNo(const char* text);

// Marks a click handler as running for its lifetime. A handler can wait in a modal loop (a
// dialog, a message box) that goes on dispatching messages; forms refuse to close meanwhile, so
// nothing the handler uses is destroyed under it.
class HandlerScope {
public:
    HandlerScope();
    ~HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;
};
bool handlerRunning();

}  // namespace gui
