// "Select file" and "Patch!": the two handlers over the patch engine, with the steps they share
// (the self copy, the record table, showing a failed engine step), and the selection of the file
// the program was started with.
#include <memory>
#include <optional>

#include "gui/application.h"
#include "messages/messages.h"
#include "patch/backup_path.h"
#include "patch/engine.h"
#include "patch/file_sum.h"
#include "patch/listing.h"
#include "patch/record_table.h"
#include "patch/target_backup.h"
#include "patch/verdict.h"
#include "platform/file.h"
#include "platform/path.h"
#include "platform/process.h"
#include "shell/Unit1.h"
#include "shell/carried_pieces.h"
#include "shell/elevation.h"
#include "shell/program_file.h"
#include "shell/self_copy.h"
#include "shell/target_finding.h"
#include "shell/window_texts.h"

namespace {

// What the target must be after "Patch!": set by "Select file" when the patch's check data knew
// the target as the file the patch was made for, so that the result can be read back.
std::optional<patch::FileSum> ExpectedResult;

// Acts on the verdict on the target: the right file is selected, and so is any file of a patch
// without check data; a file already patched is not, another file only if the user says so.
// Returns false when the target is not selected.
bool AcceptTarget(const std::string& target, const std::optional<patch::CheckData>& check) {
    patch::Verdict verdict;
    if (patch::Status status = patch::judgeTarget(target, check, verdict); !status.ok()) {
        gui::showMessage(patch::errorMessage(status.error).c_str());
        return false;
    }
    switch (verdict.kind) {
    case patch::Verdict::Kind::Unchecked:
        return true;
    case patch::Verdict::Kind::Original:
        ExpectedResult = check->modified;
        return true;
    case patch::Verdict::Kind::Patched:
        gui::showMessage(messages::alreadyPatchedText);
        return false;
    case patch::Verdict::Kind::Other:
        break;
    }
    const std::string question = std::string(messages::notMadeForText) + " Patch it anyway?\n\n" +
                                 messages::sizesText(verdict.size, check->original.size);
    return gui::askYesNo(question.c_str());
}

// Makes this program's self copy of `program` (self_copy.h). Returns false, after saying so, when
// it cannot be made: a file that is not this program's own is never read for the patch.
bool MakeOrReportSelfCopy(const std::string& program) {
    platform::setCurrentDirectory(StartDirectory);
    if (MakeSelfCopy(program, platform::currentProcess().id)) return true;
    gui::showMessage(SelfCopyNotCreatedText(program).c_str());
    return false;
}

// RecordGrid's rows: the record table, whose row r holds record r + 1 (number, offset, last
// position covered, "Execute"; column 4 stays empty), its texts made when a cell is read.
class RecordRows final : public gui::GridRows {
public:
    int rowCount() const override { return static_cast<int>(table.size()); }
    std::string cell(int column, int row) const override {
        patch::ListingRow texts = table.row(static_cast<size_t>(row));
        switch (column) {
        case 0: return texts.number;
        case 1: return texts.offset;
        case 2: return texts.last;
        case 3: return texts.action;
        }
        return {};
    }

    patch::RecordTable table;
};

// Gives RecordGrid new, empty rows (letting go of the last listing) and returns their table, which
// the engine's walk fills.
patch::RecordTable& NewListing(gui::StringGrid& grid) {
    auto rows = std::make_unique<RecordRows>();
    patch::RecordTable& table = rows->table;
    grid.setRows(std::move(rows));
    return table;
}

// Makes the target backup that "Create a backup copy of the file" asks for. A different file
// already there is replaced only if the user says so (kept, it is the way back); when no backup can
// be made, the user decides whether to patch without one. Returns false when nothing is to be
// patched.
bool MakeTargetBackup(const std::string& target) {
    if (patch::existingBackup(target) == patch::ExistingBackup::Different &&
        !gui::askYesNo(messages::replaceBackupQuestion(target).c_str()))
        return true;
    if (platform::copyFile(target.c_str(), patch::backupPathOf(target).c_str())) {
        gui::showMessage(messages::backupCreatedText(target).c_str());
        return true;
    }
    gui::showMessage(messages::backupNotCreatedText(target).c_str());
    return gui::askYesNo(PatchWithoutBackupQuestion);
}

// Shows why an engine step on `target` failed: "Wrong IPS file!" (which also clears
// FileSelected) or the file error with the file's full path and the system's reason. A target
// refused for want of rights may instead be patched by the program started again as
// administrator; this window then closes.
void ReportFailure(const patch::Status& status, const std::string& target) {
    if (status.kind == patch::Status::Kind::WrongHeader) {
        gui::showMessage(messages::wrongIpsText);
        FileSelected = 0;
        return;
    }
    switch (OfferElevation(status, target, Arguments.restarted, platform::currentProcess(), *Elevation)) {
    case ElevationOffer::NotMade:
        gui::showMessage(patch::errorMessage(status.error).c_str());
        break;
    case ElevationOffer::Declined:
        break;
    case ElevationOffer::Restarted:
        // Queued: handled as any close request once this handler has ended.
        PostMessageA(MainFormInstance->Form1->handle(), WM_CLOSE, 0, 0);
        break;
    }
}

// Selects the target once it is chosen: makes a fresh self copy, locates the patch in it and lists
// every record, with the target opened for writing but not written, so that a damaged patch or an
// unwritable target is refused before "Patch!" changes anything. Refuses the program's own files as
// the target before anything is done.
void SelectTarget(MainForm& self) {
    const std::string target = self.OpenDialog->fileName();
    // Before anything is done: the self copy made now lets go of the one the target may be.
    const std::string program = platform::programPath();
    if (const OwnFile own = OwnFileOf(target, program, SelfCopyPlacesOf(program)); own != OwnFile::None) {
        gui::showMessage(OwnFileRefusal(target, own).c_str());
        return;
    }
    FileSelected = 1;
    patch::RecordTable& table = NewListing(*self.RecordGrid);
    if (!MakeOrReportSelfCopy(program)) {
        FileSelected = 0;
        return;
    }
    ExpectedResult.reset();
    std::optional<patch::CheckData> check;
    patch::Status status = patch::checkPatchAndTarget(SelfCopyPath(), target, &table, &check);
    if (!status.ok()) {
        ReportFailure(status, target);
        // "Patch!" would only meet the same failure: a new selection is needed.
        FileSelected = 0;
        return;
    }
    // Programs made by an earlier mkselfpatch carry it after "EOF" instead.
    if (std::optional<patch::CheckData> carried = CarriedCheckData()) check = carried;
    if (!AcceptTarget(target, check)) {
        FileSelected = 0;
        return;
    }
    self.PatchButton->setEnabled(true);
    self.Label1->setText("     Status: file selected!");
    self.Label1->setTextColour(0xFF0000);
}

}  // namespace

// Handles "Select file": the user chooses the target, which is then selected.
void MainForm::SelectButtonClick(gui::Object&) {
    MainForm& self = *MainFormInstance;
    FileSelected = 0;
    self.OpenDialog->setFilter("Any file (*.*)|*.*");
    self.OpenDialog->setTitle(" Please open the file...");
    switch (self.OpenDialog->execute()) {
    case gui::OpenDialog::Outcome::Chosen:
        break;
    case gui::OpenDialog::Outcome::Cancelled:
        gui::showMessage("Please open the file!");
        return;
    case gui::OpenDialog::Outcome::Failed:
        gui::showMessage(("Cannot choose the file: " + self.OpenDialog->failure() + ".").c_str());
        return;
    }
    SelectTarget(self);
}

// Selects, once the window is shown, the file the program was started with (dropped on its icon, or
// named in a console, or passed on by the instance that started it again as administrator), as
// "Select file" selects the file chosen in the dialog. Without one, looks for the file the program
// was made for; the dialog opens in the program's folder meanwhile.
void MainForm::Form1Show(gui::Object&) {
    MainForm& self = *MainFormInstance;
    if (Arguments.file.empty()) {
        self.OpenDialog->setInitialFolder(platform::folderOf(platform::programPath()));
        StartTargetSearch(self);
        return;
    }
    SelectGivenFile(self, Arguments.file);
}

void SelectGivenFile(MainForm& self, const std::string& path) {
    FileSelected = 0;
    self.OpenDialog->setFileName(path);
    SelectTarget(self);
}

// Handles "Patch!": backs the target up when asked, then writes every record of the self copy's
// patch into it (after checking that the whole patch can be read), lets go of the self copy
// (which the system deletes) and reports completion. Without the self copy of the selection (a
// close request lets go of it too) nothing is selected any more.
void MainForm::PatchButtonClick(gui::Object&) {
    MainForm& self = *MainFormInstance;
    if (FileSelected && SelfCopyPath().empty()) FileSelected = 0;
    if (!FileSelected) {
        gui::showMessage("Please open the file...");
        return;
    }
    const std::string target = self.OpenDialog->fileName();
    if (self.BackupCheckBox->checked()) {
        platform::setCurrentDirectory(StartDirectory);
        // Without the backup asked for, nothing is written unless the user says so; the file
        // stays selected for another try.
        if (!MakeTargetBackup(target)) return;
    }
    patch::RecordTable& table = NewListing(*self.RecordGrid);
    patch::Status status = patch::applyPatch(SelfCopyPath(), target, &table);
    if (!status.ok()) {
        ReportFailure(status, target);
        return;
    }
    // The right file must now be the file the patch makes.
    if (ExpectedResult) {
        bool asMade = false;
        if (const patch::Status read = patch::readBack(target, *ExpectedResult, asMade); !read.ok()) {
            gui::showMessage(patch::errorMessage(read.error).c_str());
            return;
        }
        if (!asMade) {
            gui::showMessage(messages::notAsPatchedText(target).c_str());
            return;
        }
    }
    ReleaseSelfCopy();
    self.PatchButton->setEnabled(false);
    self.Label1->setText("     Status: done!");
    self.Label1->setTextColour(0x8000);
    gui::showMessage(messages::completedText);
}
