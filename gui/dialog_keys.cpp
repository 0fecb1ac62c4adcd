#include "gui/dialog_keys.h"

#include "gui/form.h"

namespace gui {

bool handleDialogKey(Form& form, MSG& message) {
    HWND window = form.handle();
    if (!window) return false;
    HWND focus = GetFocus();
    if (message.message == WM_KEYDOWN && message.hwnd == focus && focus && IsChild(window, focus)) {
        // A control that is no tab stop (the read-only memo, clicked into) may take Tab for
        // itself, as multi-line edit boxes do; from there too Tab and Shift+Tab move on.
        if (message.wParam == VK_TAB && !(GetWindowLongW(focus, GWL_STYLE) & WS_TABSTOP)) {
            if (HWND next = GetNextDlgTabItem(window, focus, GetKeyState(VK_SHIFT) < 0)) SetFocus(next);
            return true;
        }
        // The system's dialog keys press only a default push button on Enter; here Enter presses
        // the push button that has the focus, reported to its parent as the dialog manager does.
        if (message.wParam == VK_RETURN && IsWindowEnabled(focus) &&
            (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
            SendMessageW(GetParent(focus), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED),
                         reinterpret_cast<LPARAM>(focus));
            return true;
        }
    }
    return IsDialogMessageW(window, &message) != 0;
}

}  // namespace gui
