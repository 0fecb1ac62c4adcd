#include "gui/window.h"

#include "gui/font.h"
#include "platform/unicode.h"

namespace gui {

Window::~Window() {
    if (background_) DeleteObject(background_);
}

Window* Window::from(HWND handle) {
    return reinterpret_cast<Window*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
}

void Window::attach(HWND handle) {
    handle_ = handle;
    SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void Window::create(const char* windowClass, DWORD style, DWORD exStyle, const char* text, int x, int y,
                    int width, int height, HWND parent) {
    HWND handle = CreateWindowExW(exStyle, platform::toUtf16(windowClass).c_str(), platform::toUtf16(text).c_str(),
                                  style, x, y, width, height, parent, nullptr, GetModuleHandleW(nullptr), this);
    // A window refused after WM_NCCREATE was attached already: it does not exist either.
    if (handle)
        attach(handle);
    else
        handle_ = nullptr;
}

void Window::createChild(Window& parent, const char* windowClass, DWORD style, DWORD exStyle,
                         const TextControlSettings& settings) {
    create(windowClass, WS_CHILD | WS_VISIBLE | style, exStyle, settings.text, settings.x, settings.y,
           settings.width, settings.height, parent.handle());
    if (settings.font) setFont(*settings.font);
}

void Window::setText(const char* text) { SetWindowTextW(handle_, platform::toUtf16(text).c_str()); }

std::string Window::text() const {
    platform::Utf16 result(static_cast<size_t>(GetWindowTextLengthW(handle_)), L'\0');
    if (!result.empty()) {
        int n = GetWindowTextW(handle_, &result[0], static_cast<int>(result.size()) + 1);
        result.resize(static_cast<size_t>(n));
    }
    return platform::toUtf8(result);
}

void Window::setVisible(bool visible) { ShowWindow(handle_, visible ? SW_SHOW : SW_HIDE); }
bool Window::visible() const { return IsWindowVisible(handle_) != 0; }
void Window::setEnabled(bool enabled) { EnableWindow(handle_, enabled); }
bool Window::enabled() const { return IsWindowEnabled(handle_) != 0; }

void Window::setFont(const Font& font) {
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font.handle()), TRUE);
}

void Window::setTextColour(COLORREF colour) {
    hasTextColour_ = true;
    textColour_ = colour;
    InvalidateRect(handle_, nullptr, TRUE);
}

void Window::setBackground(COLORREF colour) {
    if (background_) DeleteObject(background_);
    backgroundColour_ = colour;
    background_ = CreateSolidBrush(colour);
    InvalidateRect(handle_, nullptr, TRUE);
}

void Window::command(WORD) {}

HBRUSH Window::colours(HDC dc) {
    if (!hasTextColour_ && !background_) return nullptr;
    if (hasTextColour_) SetTextColor(dc, textColour_);
    if (background_) {
        SetBkColor(dc, backgroundColour_);
        return background_;
    }
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return GetSysColorBrush(COLOR_BTNFACE);
}

bool routeToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    HWND child = reinterpret_cast<HWND>(lParam);
    if (!child) return false;
    switch (message) {
    case WM_COMMAND:
        if (Window* window = Window::from(child)) {
            window->command(HIWORD(wParam));
            result = 0;
            return true;
        }
        return false;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
        if (Window* window = Window::from(child)) {
            if (HBRUSH brush = window->colours(reinterpret_cast<HDC>(wParam))) {
                result = reinterpret_cast<LRESULT>(brush);
                return true;
            }
        }
        return false;
    default:
        return false;
    }
}

void registerClass(const char* name, WNDPROC procedure, HBRUSH background, HICON icon) {
    const platform::Utf16 className = platform::toUtf16(name);
    WNDCLASSW known;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    if (GetClassInfoW(instance, className.c_str(), &known)) return;
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = background;
    windowClass.hIcon = icon;
    windowClass.lpszClassName = className.c_str();
    RegisterClassW(&windowClass);
}

Window* Window::forMessage(HWND handle, UINT message, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* window = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        window->attach(handle);
        return window;
    }
    return from(handle);
}

}  // namespace gui
