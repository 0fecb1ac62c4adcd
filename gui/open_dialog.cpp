#include "gui/open_dialog.h"

#include "gui/form.h"
#include "platform/hex.h"
#include "platform/unicode.h"
// After windows.h, which they need.
#include <cderr.h>
#include <commdlg.h>

namespace gui {

namespace {

// Words the dialog's extended error (CommDlgExtendedError).
std::string failureText(DWORD code) {
    const char* reason = "the dialog failed";
    switch (code) {
    case FNERR_BUFFERTOOSMALL: reason = "the path of the chosen file is longer than the dialog can take"; break;
    case FNERR_INVALIDFILENAME: reason = "the file name is not valid"; break;
    case FNERR_SUBCLASSFAILURE:
    case CDERR_MEMALLOCFAILURE:
    case CDERR_MEMLOCKFAILURE: reason = "there is not enough memory for the dialog"; break;
    case CDERR_DIALOGFAILURE: reason = "the dialog could not be created"; break;
    default: break;
    }
    // The code in hexadecimal, as the system's headers write it (FNERR_BUFFERTOOSMALL is 0x3003).
    return std::string(reason) + " (dialog error 0x" + platform::hexText(code) + ")";
}

}  // namespace

OpenDialog::Outcome OpenDialog::execute() {
    // The system wants the filter as zero-separated strings ending in an empty one.
    platform::Utf16 filter = platform::toUtf16(filter_);
    for (wchar_t& c : filter) {
        if (c == L'|') c = L'\0';
    }
    filter.append(2, L'\0');
    const platform::Utf16 title = platform::toUtf16(title_);
    const platform::Utf16 initialFolder = platform::toUtf16(initialFolder_);

    platform::Utf16 path(capacity_ + 1, L'\0');
    OPENFILENAMEW request = {};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner_.handle();
    request.lpstrFilter = filter_.empty() ? nullptr : filter.c_str();
    request.lpstrFile = &path[0];
    request.nMaxFile = static_cast<DWORD>(path.size());
    request.lpstrTitle = title_.empty() ? nullptr : title.c_str();
    request.lpstrInitialDir = initialFolder_.empty() ? nullptr : initialFolder.c_str();
    request.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT |
                    OFN_EXPLORER | OFN_ENABLESIZING | OFN_LONGNAMES;
    failure_.clear();
    if (!(showSave_ ? showSave_(request, saveExtension_) : GetOpenFileNameW(&request) != 0)) {
        // No extended error: the user cancelled.
        const DWORD code = CommDlgExtendedError();
        if (code == 0) return Outcome::Cancelled;
        failure_ = failureText(code);
        return Outcome::Failed;
    }
    fileName_ = platform::toUtf8(platform::Utf16View(path.c_str()));
    return Outcome::Chosen;
}

}  // namespace gui
