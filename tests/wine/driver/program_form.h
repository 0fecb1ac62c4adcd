// The program's window as the cases wait for it: the window of the program's thread with the
// caption the case expects.
#pragma once
#include <windows.h>

#include "cases.h"
#include "support.h"

namespace driver {

// The window, once the program shows it; null, with a failed check, if it does not in time.
HWND foundForm(Program& program, const CaseArguments& arguments);

// The window once it is also fully opaque; a failed check if it does not become so in time.
HWND shownForm(Program& program, const CaseArguments& arguments);

}  // namespace driver
