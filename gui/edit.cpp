#include "gui/edit.h"

namespace gui {

Edit::Edit(Window& parent, const Settings& settings) {
    createChild(parent, "EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, settings);
}

}  // namespace gui
