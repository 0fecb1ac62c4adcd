#include "gui/controls.h"

#include "gui/application.h"

namespace gui {

Label::Label(Window& parent, int x, int y, int width, int height, const char* text) {
    createChild(parent, "STATIC", SS_LEFTNOWORDWRAP, 0, x, y, width, height, text);
}

Memo::Memo(Window& parent, int x, int y, int width, int height, const char* text) {
    createChild(parent, "EDIT", ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL, WS_EX_CLIENTEDGE, x,
                y, width, height, text);
}

void Memo::append(const char* text) {
    int end = GetWindowTextLengthA(handle_);
    SendMessageA(handle_, EM_SETSEL, static_cast<WPARAM>(end), end);
    SendMessageA(handle_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text));
}

Button::Button(Window& parent, int x, int y, int width, int height, const char* text)
    : Button(parent, x, y, width, height, text, BS_PUSHBUTTON) {}

Button::Button(Window& parent, int x, int y, int width, int height, const char* text, DWORD style) {
    createChild(parent, "BUTTON", style | WS_TABSTOP, 0, x, y, width, height, text);
}

void Button::command(WORD code) {
    if (code != BN_CLICKED) return;
    HandlerScope running;
    onClick(*this);
}

CheckBox::CheckBox(Window& parent, int x, int y, int width, int height, const char* text)
    : Button(parent, x, y, width, height, text, BS_AUTOCHECKBOX) {}

bool CheckBox::checked() const { return SendMessageA(handle_, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void CheckBox::setChecked(bool checked) {
    SendMessageA(handle_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace gui
