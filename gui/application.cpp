/*
 * Owns the main window and runs its message loop until WM_QUIT. setMainWindow must come before
 * run, which uses the window unchecked; the message boxes also work without one.
 */
#include "gui/application.h"

#include "gui/dialog_keys.h"
#include "gui/form.h"
#include "platform/unicode.h"

namespace gui {
namespace {

std::unique_ptr<Form> main;
// A count and not a flag, so that a nested handler's end leaves the outer one running.
int handlersRunning = 0;

}  // namespace

void setMainWindow(std::unique_ptr<Form> form) { main = std::move(form); }
Form* mainWindow() { return main.get(); }

int run() {
    ShowWindow(main->handle(), SW_SHOWNORMAL);
    UpdateWindow(main->handle());
    main->postShown();
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (handleDialogKey(*main, message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The form is destroyed here; a box shown later has no owner and an empty caption.
    main.reset();
    return static_cast<int>(message.wParam);
}

namespace {

int showBox(const char* text, UINT buttons) {
    HWND owner = main ? main->handle() : nullptr;
    const platform::Utf16 caption = platform::toUtf16(main ? main->text() : std::string());
    return MessageBoxW(owner, platform::toUtf16(text).c_str(), caption.c_str(), buttons | MB_SETFOREGROUND);
}

}  // namespace

void showMessage(const char* text) { showBox(text, MB_OK); }

// No is the default button, so Enter alone gives false.
bool askYesNo(const char* text) { return showBox(text, MB_YESNO | MB_DEFBUTTON2) == IDYES; }

HandlerScope::HandlerScope() { ++handlersRunning; }
HandlerScope::~HandlerScope() { --handlersRunning; }
bool handlerRunning() { return handlersRunning > 0; }

}  // namespace gui
