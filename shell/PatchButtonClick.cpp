#include "shell/Unit1.h"

// "Patch!": writes the patch's records into the selected target (the patch engine's part).
void MainForm::PatchButtonClick(gui::Object&) {}
