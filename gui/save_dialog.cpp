#include "gui/open_dialog.h"

#include <windows.h>
// After windows.h, which it needs.
#include <commdlg.h>

namespace gui {

namespace {
bool showSave(OPENFILENAMEW& request) { return GetSaveFileNameW(&request) != 0; }
}  // namespace

void OpenDialog::setSaving(const char* extension) {
    saveExtension_ = extension;
    showSave_ = saveExtension_.empty() ? nullptr : showSave;
}

}  // namespace gui
