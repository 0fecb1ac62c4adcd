#include "gui/open_dialog.h"

#include <windows.h>

#include "platform/unicode.h"
// After windows.h, which it needs.
#include <commdlg.h>

namespace gui {

namespace {
// The file need not exist yet, and a name without an extension gets `extension`.
bool showSave(OPENFILENAMEW& request, const std::string& extension) {
    const platform::Utf16 wide = platform::toUtf16(extension);
    request.Flags &= ~static_cast<DWORD>(OFN_FILEMUSTEXIST);
    request.lpstrDefExt = wide.c_str();
    return GetSaveFileNameW(&request) != 0;
}
}  // namespace

void OpenDialog::setSaving(const char* extension) {
    saveExtension_ = extension;
    showSave_ = saveExtension_.empty() ? nullptr : showSave;
}

}  // namespace gui
