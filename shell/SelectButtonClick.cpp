#include "shell/Unit1.h"

// "Select file": chooses the target and lists the patch's records (the patch engine's part).
void MainForm::SelectButtonClick(gui::Object&) {}
