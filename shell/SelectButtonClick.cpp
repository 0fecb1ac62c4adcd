#include "gui/application.h"
#include "shell/PatchSteps.h"
#include "shell/ProgramFile.h"
#include "shell/Unit1.h"

// "Select file": the user chooses the target; the patch is located in a fresh self copy and every
// record is listed, with the target opened for writing but not written, so that a damaged patch
// or an unwritable target is refused before "Patch!" changes anything.
void MainForm::SelectButtonClick(gui::Object&) {
    MainForm& self = *MainFormInstance;
    FileSelected = 0;
    self.OpenDialog->setFilter("Any file (*.*)|*.*");
    self.OpenDialog->setTitle(" Please open the file...");
    if (!self.OpenDialog->execute()) {
        gui::showMessage("Please open the file!");
        return;
    }
    FileSelected = 1;
    RecordTable table(*self.RecordGrid);
    MakeSelfCopy();
    patch::Status status = patch::listPatch(SelfCopyPath(), self.OpenDialog->fileName(), &table);
    if (!status.ok()) {
        ReportFailure(status);
        // "Patch!" would only meet the same failure: a new selection is needed.
        FileSelected = 0;
        return;
    }
    self.PatchButton->setEnabled(true);
    self.Label1->setText("     Status: file selected!");
    self.Label1->setTextColour(0xFF0000);
}
