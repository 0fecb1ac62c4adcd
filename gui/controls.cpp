/*
 * Wraps system controls: each constructor picks a window class and styles for createChild, and
 * later calls reach the control as messages. Check state is kept in the control alone.
 */
#include "gui/controls.h"

#include "gui/application.h"
#include "platform/unicode.h"

namespace gui {

Label::Label(Window& parent, const Settings& settings) {
    createChild(parent, "STATIC", SS_LEFTNOWORDWRAP, 0, settings);
}

Memo::Memo(Window& parent, const Settings& settings) {
    createChild(parent, "EDIT", ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL, WS_EX_CLIENTEDGE,
                settings);
}

void Memo::append(const char* text) {
    const platform::Utf16 added = platform::toUtf16(text);
    // With both ends at the text length the selection is empty and last, so EM_REPLACESEL inserts
    // there and replaces nothing; ES_READONLY stops only the user's edits.
    int end = GetWindowTextLengthW(handle_);
    SendMessageW(handle_, EM_SETSEL, static_cast<WPARAM>(end), end);
    SendMessageW(handle_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(added.c_str()));
}

Button::Button(Window& parent, const Settings& settings) : Button(parent, settings, BS_PUSHBUTTON) {}

Button::Button(Window& parent, const Settings& settings, DWORD style) {
    createChild(parent, "BUTTON", style | WS_TABSTOP, 0, settings);
}

void Button::command(WORD code) {
    if (code != BN_CLICKED) return;
    HandlerScope running;
    onClick(*this);
}

// BS_AUTOCHECKBOX switches the mark before the click is reported, so onClick already gets the new
// state from checked().
CheckBox::CheckBox(Window& parent, const Settings& settings) : Button(parent, settings, BS_AUTOCHECKBOX) {}

bool CheckBox::checked() const { return SendMessageW(handle_, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void CheckBox::setChecked(bool checked) {
    SendMessageW(handle_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace gui
