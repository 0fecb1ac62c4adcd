// A single-line edit box the user types into (a file name, say); its text is the window's text.
#pragma once
#include "gui/window.h"

namespace gui {

class Edit : public Window {
public:
    using Settings = TextControlSettings;
    Edit(Window& parent, const Settings& settings);
};

}  // namespace gui
