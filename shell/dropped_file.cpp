// Selects a file dropped on the window as one dropped on the program's icon.
#include "gui/application.h"
#include "shell/Unit1.h"

void MainForm::Form1DropFiles(gui::Object&, const std::vector<std::string>& files) {
    MainForm& self = *MainFormInstance;
    if (files.size() != 1) {
        // Nothing is selected, as after a dialog closed without a choice.
        FileSelected = 0;
        gui::showMessage("Please drop one file.");
        return;
    }
    SelectGivenFile(self, files.front());
}
