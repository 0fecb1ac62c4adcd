#include "gui/dialog_keys.h"

#include "gui/form.h"

namespace gui {

bool handleDialogKey(Form& form, MSG& message) {
    HWND window = form.handle();
    if (!window) return false;
    // The system's dialog keys press only a default push button on Enter; here Enter presses the
    // push button that has the focus, as the dialog manager reports a click to its parent.
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
        HWND focus = GetFocus();
        if (focus && IsChild(window, focus) && IsWindowEnabled(focus) &&
            (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
            SendMessageW(GetParent(focus), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED),
                         reinterpret_cast<LPARAM>(focus));
            return true;
        }
    }
    return IsDialogMessageW(window, &message) != 0;
}

}  // namespace gui
