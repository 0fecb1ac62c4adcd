#include "gui/application.h"
#include "shell/Unit1.h"

namespace {

// Where the generator of this patch program lives on the web.
const char* const WebsiteAddress = "https://example.org/halvex/";
const char* const ForumAddress = "https://example.org/halvex/forum/";

}  // namespace

void MainForm::AboutButtonClick(gui::Object&) {
    std::string text = "The following executable patch was created by\r\n"
                       "Corvane Halvex program version 1.0.2\r\n"
                       "\r\n";
    text += std::string("Website: ") + WebsiteAddress + "\r\n";
    text += std::string("Forum: ") + ForumAddress;
    gui::showMessage(text.c_str());
}
