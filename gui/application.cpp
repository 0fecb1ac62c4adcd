#include "gui/application.h"

#include "gui/form.h"
#include "platform/unicode.h"

namespace gui {
namespace {

std::unique_ptr<Form> main;
int handlersRunning = 0;

}  // namespace

void setMainWindow(std::unique_ptr<Form> form) { main = std::move(form); }
Form* mainWindow() { return main.get(); }

int run() {
    ShowWindow(main->handle(), SW_SHOWNORMAL);
    UpdateWindow(main->handle());
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    main.reset();
    return static_cast<int>(message.wParam);
}

void showMessage(const char* text) {
    HWND owner = main ? main->handle() : nullptr;
    const platform::Utf16 caption = platform::toUtf16(main ? main->text() : std::string());
    MessageBoxW(owner, platform::toUtf16(text).c_str(), caption.c_str(), MB_OK | MB_SETFOREGROUND);
}

HandlerScope::HandlerScope() { ++handlersRunning; }
HandlerScope::~HandlerScope() { --handlersRunning; }
bool handlerRunning() { return handlersRunning > 0; }

}  // namespace gui
