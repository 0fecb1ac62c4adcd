#include "gui/form.h"

#include <algorithm>

#include "gui/application.h"
#include "gui/system_menu_item.h"
#include "gui/timer.h"

namespace gui {
namespace {

const char* const className = "SelfpatchForm";
const DWORD formStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// Posted to itself to grey the system menu's Size command once the system has set up the menu.
const UINT greySizeCommand = WM_APP + 1;
// Posted to itself once the window has been shown.
const UINT shownMessage = WM_APP + 2;
// Posted to itself by signal(), from any thread.
const UINT signalMessage = WM_APP + 3;

// Draws an open menu of this thread again (menus are windows of the class "#32768").
BOOL CALLBACK redrawMenu(HWND window, LPARAM) {
    wchar_t name[8] = {};
    GetClassNameW(window, name, 8);
    if (lstrcmpW(name, L"#32768") == 0) InvalidateRect(window, nullptr, TRUE);
    return TRUE;
}

}  // namespace

Form::Form(const Settings& settings) {
    registerClass(className, procedure, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                  LoadIconW(GetModuleHandleW(nullptr), L"MAINICON"));
    create(className, formStyle, 0, settings.text, settings.x, settings.y, CW_USEDEFAULT, CW_USEDEFAULT, nullptr);
}

Form::~Form() {
    if (handle_) DestroyWindow(handle_);
    while (!owned_.empty()) owned_.pop_back();
}

void Form::setClientSize(int width, int height) {
    RECT frame = {0, 0, width, height};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(handle_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(handle_, GWL_EXSTYLE)));
    SetWindowPos(handle_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT Form::bounds() const {
    RECT outer;
    GetWindowRect(handle_, &outer);
    return outer;
}

void Form::setPosition(int x, int y) {
    SetWindowPos(handle_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::makeNonResizable() {
    // Taken now and kept: the window's rectangle while it is minimised is the small iconic one,
    // which must not become its size limits.
    RECT outer = bounds();
    fixedSize_ = {outer.right - outer.left, outer.bottom - outer.top};
    nonResizable_ = true;
}

void Form::setOpacity(uint8_t value) {
    if (value == opacity_) return;
    opacity_ = value;
    // Looked up at run time: systems without layered windows keep an opaque window, while the
    // stored value still steps the fades.
    using SetLayered = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);
    FARPROC found = GetProcAddress(GetModuleHandleW(L"User32"), "SetLayeredWindowAttributes");
    if (!found) return;
    LONG exStyle = GetWindowLongW(handle_, GWL_EXSTYLE);
    if (value == 255) {
        SetWindowLongW(handle_, GWL_EXSTYLE, exStyle & ~WS_EX_LAYERED);
        return;
    }
    SetWindowLongW(handle_, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
    reinterpret_cast<SetLayered>(reinterpret_cast<void*>(found))(handle_, 0, value, LWA_ALPHA);
}

UINT_PTR Form::addTimer(Timer& timer) {
    timers_.push_back(&timer);
    return ++lastTimerId_;
}

void Form::removeTimer(Timer& timer) {
    timers_.erase(std::remove(timers_.begin(), timers_.end(), &timer), timers_.end());
}

Timer* Form::timer(UINT_PTR id) const {
    for (Timer* timer : timers_)
        if (timer->id() == id) return timer;
    return nullptr;
}

UINT Form::addMenuItem(SystemMenuItem& item) {
    menuItems_.push_back(&item);
    lastMenuItemId_ += 0x10;
    return lastMenuItemId_;
}

void Form::removeMenuItem(SystemMenuItem& item) {
    menuItems_.erase(std::remove(menuItems_.begin(), menuItems_.end(), &item), menuItems_.end());
}

void Form::setFocus(Window& control) {
    focus_ = control.handle();
    if (GetActiveWindow() == handle_) SetFocus(focus_);
}

HWND Form::focusControl() const {
    if (focus_ && IsChild(handle_, focus_) && IsWindowVisible(focus_) && IsWindowEnabled(focus_)) return focus_;
    return GetNextDlgTabItem(handle_, nullptr, FALSE);
}

void Form::acceptDroppedFiles(bool fromLesserPrograms) {
    SetWindowLongW(handle_, GWL_EXSTYLE, GetWindowLongW(handle_, GWL_EXSTYLE) | WS_EX_ACCEPTFILES);
    if (fromLesserPrograms) admitDropsFromLesserPrograms(handle_);
}

void Form::drop(HDROP files) {
    const std::vector<std::string> names = takeDroppedFiles(files);
    if (names.empty() || handlerRunning()) return;
    HandlerScope running;
    onDrop(*this, names);
}

// Returns true when the request is accepted.
bool Form::close() {
    bool accept = true;
    onClose(*this, accept);
    // A click handler still running (waiting in a dialog or message box) must not lose the
    // window and the components under it; a later request is asked again.
    if (handlerRunning()) accept = false;
    if (!accept) return false;
    onClose = {};
    PostQuitMessage(0);
    return true;
}

void Form::postShown() { shownPosted_ = PostMessageA(handle_, shownMessage, 0, 0) != 0; }

void Form::signal() { PostMessageW(handle_, signalMessage, 0, 0); }

void Form::greySize() { EnableMenuItem(GetSystemMenu(handle_, FALSE), SC_SIZE, MF_BYCOMMAND | MF_GRAYED); }

LRESULT CALLBACK Form::procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* form = static_cast<Form*>(forMessage(handle, message));
    if (!form) return DefWindowProcW(handle, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        form->detach();
        return DefWindowProcW(handle, message, wParam, lParam);
    }
    return form->respond(message, wParam, lParam);
}

LRESULT Form::respond(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (routeToChild(handle_, message, wParam, lParam, result)) return result;
    switch (message) {
    case WM_CLOSE:
        if (!close()) return 0;
        break;
    case WM_TIMER:
        // A tick of a stopped timer can only be posted by someone else.
        if (Timer* ticking = timer(wParam); ticking && ticking->running()) ticking->tick();
        return 0;
    case WM_GETMINMAXINFO:
        if (nonResizable_) {
            DefWindowProcW(handle_, message, wParam, lParam);
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            info->ptMinTrackSize = fixedSize_;
            info->ptMaxTrackSize = fixedSize_;
            return 0;
        }
        break;
    case WM_NCHITTEST:
        result = DefWindowProcW(handle_, message, wParam, lParam);
        if (nonResizable_ && result >= HTLEFT && result <= HTBOTTOMRIGHT) result = HTNOWHERE;
        return result;
    case WM_INITMENU:
        if (nonResizable_) greySize();
        break;
    case WM_INITMENUPOPUP:
        // Wine enables Size again for a window with a sizing frame after this message and draws
        // the menu at once; grey it once more when the menu is up, and draw the menu again.
        if (nonResizable_ && HIWORD(lParam)) PostMessageW(handle_, greySizeCommand, 0, 0);
        break;
    case WM_SYSCOMMAND:
        for (SystemMenuItem* item : menuItems_) {
            if (item->id() == (wParam & 0xFFF0)) {
                item->choose();
                return 0;
            }
        }
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(handle_, focus)) focus_ = focus;
        }
        break;
    case WM_SETFOCUS:
        if (HWND control = focusControl()) {
            SetFocus(control);
            return 0;
        }
        break;
    case WM_DROPFILES:
        drop(reinterpret_cast<HDROP>(wParam));
        return 0;
    case shownMessage: {
        // Taken once, from postShown(): another program can post the message too.
        if (!shownPosted_) return 0;
        shownPosted_ = false;
        HandlerScope running;
        onShown(*this);
        return 0;
    }
    case signalMessage:
        onSignal(*this);
        return 0;
    case greySizeCommand:
        greySize();
        EnumThreadWindows(GetCurrentThreadId(), redrawMenu, 0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(handle_, message, wParam, lParam);
}

}  // namespace gui
