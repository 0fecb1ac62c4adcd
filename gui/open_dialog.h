// The system's open-file dialog, owned by a form: the chosen file must exist, the read-only box
// is hidden, explorer style, resizable, long file names, one file at a time. The dialog may
// change the process's current directory.
#pragma once
#include <string>

#include "gui/object.h"

namespace gui {

class Form;

class OpenDialog : public Object {
public:
    explicit OpenDialog(Form& owner) : owner_(owner) {}

    void setTitle(const char* title) { title_ = title; }
    // Pairs of description and pattern separated by '|', as "Programs|*.exe|All files|*.*".
    void setFilter(const char* filter) { filter_ = filter; }

    // Shows the dialog; true when the user chose a file, which fileName() then names.
    bool execute();
    const std::string& fileName() const { return fileName_; }

private:
    Form& owner_;
    std::string title_;
    std::string filter_;
    std::string fileName_;
};

}  // namespace gui
