// A component with a window handle: the form and every control. This layer keeps a table of the
// windows it made, so that a parent's window procedure can hand a child's notifications
// (WM_COMMAND, WM_CTLCOLOR*) to the child's object; a handle that a message names and that is not
// in the table (another program can post anything) has no object and is left alone.
#pragma once
#include <windows.h>

#include <string>

#include "gui/object.h"

namespace gui {

class Font;

// The settings of the controls that show a text (labels, edit boxes, buttons, check boxes).
struct TextControlSettings {
    int x = 0, y = 0, width = 0, height = 0;  // in the parent's client coordinates
    const char* text = "";
    const Font* font = nullptr;  // null: the system's font
};

class Window : public Object {
public:
    ~Window() override;

    HWND handle() const { return handle_; }
    // Returns false when the system could not create the window, or once it is destroyed.
    bool exists() const { return handle_ != nullptr; }
    // Returns the Window of a handle that this layer made, or null.
    static Window* from(HWND handle);
    // Returns the Window of a message's window, for the window procedures of this layer's own
    // classes. A window is attached on its WM_NCCREATE while create() makes it; no other
    // WM_NCCREATE counts.
    static Window* forMessage(HWND handle, UINT message);

    void setText(const char* text);
    std::string text() const;
    // Whether `text` fits on one line of the client area's width in the window's font.
    bool fitsOneLine(const std::string& text) const;
    void setVisible(bool visible);
    void setEnabled(bool enabled);
    void setFont(const Font& font);
    // Colours drawn by the parent's WM_CTLCOLOR* answer (0x00BBGGRR).
    void setTextColour(COLORREF colour);
    void setBackground(COLORREF colour);

    // Handles a WM_COMMAND notification that this control sent to its parent.
    virtual void command(WORD code);
    // Answers the parent's WM_CTLCOLOR* for this control; null leaves the default colours.
    HBRUSH colours(HDC dc);

protected:
    Window() = default;
    // Creates this object's window, of a system class or of one of this layer's own (whose
    // procedure attaches it on WM_NCCREATE, see forMessage). When the system refuses, the window
    // does not exist (exists() is false) and every call on it does nothing.
    void create(const char* windowClass, DWORD style, DWORD exStyle, const char* text, int x, int y, int width,
                int height, HWND parent);
    // Creates a visible child control of a system class inside parent, in the settings' font.
    void createChild(Window& parent, const char* windowClass, DWORD style, DWORD exStyle,
                     const TextControlSettings& settings);
    void attach(HWND handle);
    // Takes the handle out of the table once the window is gone.
    void detach();

    HWND handle_ = nullptr;

private:
    bool hasTextColour_ = false;
    COLORREF textColour_ = 0;
    COLORREF backgroundColour_ = 0;
    HBRUSH background_ = nullptr;
};

// Serves a container's children as part of its window procedure. Returns true, with the result set,
// when the message was one of theirs: it names a window of this layer whose parent is container.
bool routeToChild(HWND container, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// Registers a window class of this program once; safe to call again.
void registerClass(const char* name, WNDPROC procedure, HBRUSH background, HICON icon = nullptr);


}  // namespace gui
