#include "program_form.h"

namespace driver {

HWND foundForm(Program& program, const CaseArguments& arguments) {
    HWND form = waitForWindow(program.thread(), nullptr, arguments.caption.c_str(), Patience);
    check(form != nullptr, "no window captioned \"%s\" appeared", arguments.caption.c_str());
    return form;
}

HWND shownForm(Program& program, const CaseArguments& arguments) {
    HWND form = foundForm(program, arguments);
    if (form) check(waitOpaque(form, Patience), "the window did not become opaque");
    return form;
}

}  // namespace driver
