// Places a form centred on the monitor under the mouse pointer.
#pragma once
#include "gui/form.h"

void CentreForm(gui::Form& form);
