// The system's open-file dialog, owned by a form: the chosen file must exist, the read-only box
// is hidden, explorer style, resizable, long file names, one file at a time. The dialog may
// change the process's current directory.
#pragma once
#include <cstdint>
#include <string>

#include "gui/object.h"

// The system's request for its file dialogs (OPENFILENAMEW).
struct tagOFNW;

namespace gui {

class Form;

class OpenDialog : public Object {
public:
    // Room for the longest path the system takes, 32,767 characters; a test may give less.
    static constexpr uint32_t longestPath = 32767;
    explicit OpenDialog(Form& owner, uint32_t capacity = longestPath) : owner_(owner), capacity_(capacity) {}

    void setTitle(const char* title) { title_ = title; }
    // Pairs of description and pattern separated by '|', as "Programs|*.exe|All files|*.*".
    void setFilter(const char* filter) { filter_ = filter; }
    // Makes execute() show the system's save dialog instead: the file need not exist, one that
    // does is replaced only if the user confirms it, and a name typed without an extension gets
    // `extension` ("exe"); an empty `extension` brings back the open dialog. In save_dialog.cpp,
    // so that a program that never saves does not import the save dialog.
    void setSaving(const char* extension);

    enum class Outcome {
        Chosen,     // fileName() names the file
        Cancelled,  // the user closed the dialog without a choice
        Failed,     // the system could not show the dialog or hand over the choice: failure()
    };
    Outcome execute();
    const std::string& fileName() const { return fileName_; }
    // Says why the last execute() failed, in words for a message ("the path of the chosen file is
    // longer than the dialog can take"), with the system's code.
    const std::string& failure() const { return failure_; }
    // Sets the file as if the user had chosen it in the dialog.
    void setFileName(const std::string& fileName) { fileName_ = fileName; }
    // The folder the dialog opens in; empty leaves it to the system.
    void setInitialFolder(const std::string& folder) { initialFolder_ = folder; }

private:
    Form& owner_;
    uint32_t capacity_;
    std::string title_;
    std::string filter_;
    std::string saveExtension_;
    // Shows the save dialog for the open dialog's request (set by setSaving); null: the open dialog.
    bool (*showSave_)(tagOFNW& request, const std::string& extension) = nullptr;
    std::string fileName_;
    std::string initialFolder_;
    std::string failure_;
};

}  // namespace gui
