#include "about_addresses.h"
#include "gui/application.h"
#include "shell/Unit1.h"
#include "shell/info_text.h"

void MainForm::AboutButtonClick(gui::Object&) { gui::showMessage(AboutText(WebsiteAddress, ForumAddress).c_str()); }
