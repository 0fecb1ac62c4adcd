#include "gui/window.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "gui/font.h"
#include "platform/unicode.h"

namespace gui {
namespace {

// The windows this layer made, by handle. A handful, all on the GUI thread.
std::vector<std::pair<HWND, Window*>> attached;
// The Window whose window create() is making at the moment, if any.
Window* creating = nullptr;

}  // namespace

Window::~Window() {
    detach();
    if (background_) DeleteObject(background_);
}

Window* Window::from(HWND handle) {
    if (!handle) return nullptr;
    for (const auto& [known, window] : attached)
        if (known == handle) return window;
    return nullptr;
}

void Window::attach(HWND handle) {
    handle_ = handle;
    attached.emplace_back(handle, this);
}

void Window::detach() {
    // Searches by object and not by handle, so it also does nothing when the window was never
    // attached, as in the destructor after a refused creation.
    attached.erase(std::remove_if(attached.begin(), attached.end(),
                                  [this](const auto& entry) { return entry.second == this; }),
                   attached.end());
    handle_ = nullptr;
}

void Window::create(const char* windowClass, DWORD style, DWORD exStyle, const char* text, int x, int y,
                    int width, int height, HWND parent) {
    // CreateWindowExW sends WM_NCCREATE before it returns, when the caller has no handle yet; this
    // variable is how forMessage learns which object the new window belongs to.
    creating = this;
    HWND handle = CreateWindowExW(exStyle, platform::toUtf16(windowClass).c_str(), platform::toUtf16(text).c_str(),
                                  style, x, y, width, height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    creating = nullptr;
    // A window of this layer's classes is attached on WM_NCCREATE already; a system class's now.
    // One refused after WM_NCCREATE does not exist either.
    if (!handle)
        detach();
    else if (handle_ != handle)
        attach(handle);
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
        // The count passed includes the terminator, which lands in the string's own terminator
        // slot: for "abc" the length is 3 and 4 is passed. The reported length may exceed the real
        // one, so the result is cut to what was copied.
        int n = GetWindowTextW(handle_, &result[0], static_cast<int>(result.size()) + 1);
        result.resize(static_cast<size_t>(n));
    }
    return platform::toUtf8(result);
}

bool Window::fitsOneLine(const std::string& text) const {
    // The window's device context, with the window's font selected while it is held.
    struct Context {
        HWND window;
        HDC dc;
        HGDIOBJ before;
        explicit Context(HWND w) : window(w), dc(GetDC(w)) {
            before = dc ? SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(w, WM_GETFONT, 0, 0)))
                        : nullptr;
        }
        ~Context() {
            if (!dc) return;
            if (before) SelectObject(dc, before);
            ReleaseDC(window, dc);
        }
    } context(handle_);
    RECT client;
    if (!context.dc || !GetClientRect(handle_, &client)) return true;
    const platform::Utf16 wide = platform::toUtf16(text);
    SIZE size = {};
    if (!GetTextExtentPoint32W(context.dc, wide.c_str(), static_cast<int>(wide.size()), &size)) return true;
    return size.cx <= client.right - client.left;
}

void Window::setVisible(bool visible) { ShowWindow(handle_, visible ? SW_SHOW : SW_HIDE); }
void Window::setEnabled(bool enabled) {
    // Hands the focus on to the next control first: a disabled window loses it to none, and the
    // keyboard would no longer reach the window's controls.
    if (!enabled && handle_ && GetFocus() == handle_) {
        HWND next = GetNextDlgTabItem(GetAncestor(handle_, GA_ROOT), handle_, FALSE);
        if (next && next != handle_) SetFocus(next);
    }
    EnableWindow(handle_, enabled);
}

void Window::setFont(const Font& font) {
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font.handle()), TRUE);
}

void Window::setTextColour(COLORREF colour) {
    hasTextColour_ = true;
    textColour_ = colour;
    InvalidateRect(handle_, nullptr, TRUE);
}

void Window::setBackground(COLORREF colour) {
    // The object owns this brush: the previous one is deleted here, the last one in the
    // destructor.
    if (background_) DeleteObject(background_);
    backgroundColour_ = colour;
    background_ = CreateSolidBrush(colour);
    InvalidateRect(handle_, nullptr, TRUE);
}

void Window::command(WORD) {}

HBRUSH Window::colours(HDC dc) {
    // Null makes routeToChild report the message as not served, so the default colours apply.
    if (!hasTextColour_ && !background_) return nullptr;
    if (hasTextColour_) SetTextColor(dc, textColour_);
    if (background_) {
        SetBkColor(dc, backgroundColour_);
        return background_;
    }
    // Only a text colour was set. A brush must be returned all the same, or the default handling
    // would replace the colour just chosen. The system owns this brush, so it is not deleted.
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return GetSysColorBrush(COLOR_BTNFACE);
}

bool routeToChild(HWND container, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message != WM_COMMAND && message != WM_CTLCOLORSTATIC && message != WM_CTLCOLOREDIT &&
        message != WM_CTLCOLORBTN)
        return false;
    // For all four messages lParam is the control's handle. A WM_COMMAND from a menu or an
    // accelerator has 0 there, for which from() gives null, so the container handles it itself.
    HWND handle = reinterpret_cast<HWND>(lParam);
    Window* child = Window::from(handle);
    if (!child || GetParent(handle) != container) return false;
    if (message == WM_COMMAND) {
        // The high word of wParam is the notification code; the low word, the control's
        // identifier, is not needed because the handle already names the child.
        child->command(HIWORD(wParam));
        result = 0;
        return true;
    }
    HBRUSH brush = child->colours(reinterpret_cast<HDC>(wParam));
    if (!brush) return false;
    result = reinterpret_cast<LRESULT>(brush);
    return true;
}

void registerClass(const char* name, WNDPROC procedure, HBRUSH background, HICON icon) {
    const platform::Utf16 className = platform::toUtf16(name);
    WNDCLASSW known;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // The second control of a class finds it registered; the procedure, brush and icon of the
    // first call stay in force.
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

Window* Window::forMessage(HWND handle, UINT message) {
    if (Window* known = from(handle)) return known;
    // Messages sent ahead of WM_NCCREATE get null, so callers must allow for it. The handle_ test
    // lets one create() attach one window only.
    if (message != WM_NCCREATE || !creating || creating->handle_) return nullptr;
    creating->attach(handle);
    return creating;
}

}  // namespace gui
