#include "gui/application.h"
#include "patch/texts.h"
#include "platform/file.h"
#include "shell/PatchSteps.h"
#include "shell/ProgramFile.h"
#include "shell/Unit1.h"

// "Patch!": backs the target up when asked, then writes every record of the self copy's patch
// into it (after checking that the whole patch can be read), deletes the self copy and reports
// completion.
void MainForm::PatchButtonClick(gui::Object&) {
    MainForm& self = *MainFormInstance;
    if (!FileSelected) {
        gui::showMessage("Please open the file...");
        return;
    }
    const std::string target = self.OpenDialog->fileName();
    if (self.BackupCheckBox->checked()) {
        SetCurrentDirectoryA(StartDirectory);
        // Patching goes on either way: it does not depend on the backup.
        if (platform::copyFile(target.c_str(), patch::backupPathOf(target).c_str()))
            gui::showMessage(patch::backupCreatedText(target).c_str());
        else
            gui::showMessage(patch::backupNotCreatedText(target).c_str());
    }
    RecordTable table(*self.RecordGrid);
    const std::string selfCopy = SelfCopyPath();
    patch::Status status = patch::applyPatch(selfCopy, target, &table);
    if (!status.ok()) {
        ReportFailure(status);
        return;
    }
    if (!platform::deleteFile(selfCopy.c_str()))
        gui::showMessage(patch::errorMessage(patch::systemError(patch::FileAction::Delete, selfCopy)).c_str());
    self.PatchButton->setEnabled(false);
    self.Label1->setText("     Status: done!");
    self.Label1->setTextColour(0x8000);
    gui::showMessage(patch::completedText);
}
