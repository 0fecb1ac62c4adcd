// A top-level window: owns the components registered with it and releases them, last first,
// after its window is gone; serves its children's notifications; asks its close handler before
// it closes; has an opacity (layered window) and can be made non-resizable; keeps the keyboard
// focus among its controls, takes dropped files and has items of its own in its system menu.
#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "gui/dropped_files.h"
#include "gui/window.h"

namespace gui {

class SystemMenuItem;
class Timer;

class Form : public Window {
public:
    struct Settings {
        const char* text = "";
        int x = 0, y = 0;  // in screen coordinates
    };
    // Creates the window, hidden; see exists().
    explicit Form(const Settings& settings);
    ~Form() override;

    void own(std::unique_ptr<Object> object) { owned_.push_back(std::move(object)); }
    // A component without a window of its own (timer, dialog, font), owned by the form.
    template <class T, class... Args>
    T& make(Args&&... args) {
        T* object = new T(std::forward<Args>(args)...);
        owned_.emplace_back(object);
        return *object;
    }
    // A control inside parent (this form or one of its controls), owned by the form. Null when
    // the system could not create its window; nothing of it is kept then.
    template <class T>
    T* add(Window& parent, const typename T::Settings& settings) {
        auto control = std::make_unique<T>(parent, settings);
        if (!control->exists()) return nullptr;
        T* added = control.get();
        owned_.push_back(std::move(control));
        return added;
    }

    void setClientSize(int width, int height);
    RECT bounds() const;  // outer rectangle, frame and caption included
    void setPosition(int x, int y);

    // Returns the opacity, 0 (transparent) to 255 (opaque, and not layered). A new form has 255.
    uint8_t opacity() const { return opacity_; }
    void setOpacity(uint8_t value);

    // Keeps the window's present outer size from now on: the frame cannot be dragged to another
    // size, restoring after minimising gives this size back, and the system menu's Size command is
    // greyed whenever the window's menus are initialised (WM_INITMENU). Call it once the window has
    // its final size.
    void makeNonResizable();

    // Registers one of the form's timers under an identifier of its own; WM_TIMER ticks the running
    // timer that its identifier names and nothing else (another program can post any identifier).
    UINT_PTR addTimer(Timer& timer);
    void removeTimer(Timer& timer);
    Timer* timer(UINT_PTR id) const;

    // Registers an item of the form's system menu under a command of its own, which it returns
    // (see SystemMenuItem::id); WM_SYSCOMMAND chooses the item that its command names.
    UINT addMenuItem(SystemMenuItem& item);
    void removeMenuItem(SystemMenuItem& item);

    // Gives control (one of the form's) the keyboard focus: now if the form is active, else when
    // it is next activated. The form keeps the control that had the focus when it was last
    // deactivated (by a message box, say) and gives it the focus again, as a dialog does; one
    // that can no longer take it hands on to the first control that can.
    void setFocus(Window& control);

    // Makes the window take dropped files from now on and hand them to onDrop, also from programs
    // with fewer rights than this one when fromLesserPrograms is true (see dropped_files.h).
    void acceptDroppedFiles(bool fromLesserPrograms);
    // Called, as a click handler is, with the files of a drop, at least one; not while a click
    // handler waits in a modal loop, which keeps the files it works on.
    FileDrop onDrop;

    // Called on every close request with accept = true; setting accept to false keeps the window.
    // Once a request is accepted the handler is detached and the program is marked terminated.
    CloseQuery onClose;
    // Called once, as a click handler is, when the message loop takes the message postShown()
    // queued after the window was first shown; the same message from anyone else is ignored.
    Notify onShown;
    void postShown();
    // Called on the form's thread when the message loop takes the message that signal() posted
    // from any thread; not as a click handler, so it may find one running (handlerRunning()).
    // Another program can post the same message: the handler checks that there is news.
    Notify onSignal;
    void signal();

private:
    static LRESULT CALLBACK procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT respond(UINT message, WPARAM wParam, LPARAM lParam);
    bool close();
    void greySize();
    HWND focusControl() const;
    void drop(HDROP files);

    std::vector<std::unique_ptr<Object>> owned_;
    std::vector<Timer*> timers_;
    UINT_PTR lastTimerId_ = 0;
    std::vector<SystemMenuItem*> menuItems_;
    UINT lastMenuItemId_ = 0x0FF0;
    HWND focus_ = nullptr;
    uint8_t opacity_ = 255;
    bool nonResizable_ = false;
    bool shownPosted_ = false;  // postShown()'s message waits to be taken
    POINT fixedSize_ = {};  // the outer size kept by a non-resizable window
};

}  // namespace gui
