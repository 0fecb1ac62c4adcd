#include "gui/open_dialog.h"

#include "gui/form.h"
// After windows.h, which it needs.
#include <commdlg.h>

namespace gui {

bool OpenDialog::execute() {
    // The system wants the filter as zero-separated strings ending in an empty one.
    std::string filter = filter_;
    for (char& c : filter) {
        if (c == '|') c = '\0';
    }
    filter.append(2, '\0');

    char path[MAX_PATH + 1] = {};
    OPENFILENAMEA request = {};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner_.handle();
    request.lpstrFilter = filter_.empty() ? nullptr : filter.c_str();
    request.lpstrFile = path;
    request.nMaxFile = sizeof path;
    request.lpstrTitle = title_.empty() ? nullptr : title_.c_str();
    request.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT |
                    OFN_EXPLORER | OFN_ENABLESIZING | OFN_LONGNAMES;
    if (!GetOpenFileNameA(&request)) return false;
    fileName_ = path;
    return true;
}

}  // namespace gui
