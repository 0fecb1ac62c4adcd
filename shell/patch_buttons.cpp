// "Select file" and "Patch!": the two handlers over the patch engine, with the steps they share
// (the self copy, the record table, showing a failed engine step), and the selection of the file
// the program was started with.
#include <memory>
#include <optional>

#include "gui/application.h"
#include "patch/engine.h"
#include "patch/file_sum.h"
#include "patch/listing.h"
#include "patch/record_table.h"
#include "patch/replacement.h"
#include "patch/restore.h"
#include "patch/target_backup.h"
#include "patch/texts.h"
#include "platform/file.h"
#include "platform/path.h"
#include "platform/process.h"
#include "platform/read_only.h"
#include "shell/Unit1.h"
#include "shell/elevation.h"
#include "shell/program_file.h"
#include "shell/self_copy.h"

namespace {

// How "Patch!" patches the selected target, as "Select file" found it by the patch's check data:
// where the records land (moved past a copier header or back over a missing one) and what the
// target must then be, so that the result can be read back.
struct PatchPlan {
    int64_t shift = 0;
    std::optional<patch::FileSum> expected;
    bool pastHeader = false;  // the target keeps a copier header that the patch's file lacks
    bool anyway = false;      // not the file the patch was made for: the user chose to patch it
};
PatchPlan Plan;

// Puts the unpatched file back from the target backup; the status line says so. A failure leaves
// the target as it was and is shown.
void RestoreTarget(const std::string& target, const patch::FileSum& original) {
    const patch::Status status = patch::restoreBackup(target, original);
    if (!status.ok()) {
        gui::showMessage(patch::errorMessage(status.error).c_str());
        return;
    }
    MainForm& self = *MainFormInstance;
    self.Label1->setText("     Status: unpatched file restored!");
    self.Label1->setTextColour(0x8000);
    gui::showMessage(patch::restoredText(target).c_str());
}

// With the patch's check data, which file the target is: the right file is selected; that file
// with a copier header it lacks, or without the one it has, or any other file, only if the user
// says so; a file already patched is not (its unpatched backup may be restored). False when it is
// not selected.
bool AcceptTarget(const std::string& target, const patch::CheckData& check, const patch::RecordTable& table) {
    patch::Match match;
    patch::FileSum sum;
    patch::FileError error;
    if (!patch::matchFile(target, check, match, sum, error)) {
        gui::showMessage(patch::errorMessage(error).c_str());
        return false;
    }
    Plan.shift = patch::headerShift(match);
    switch (match) {
    case patch::Match::Original:
        Plan.expected = check.modified;
        return true;
    case patch::Match::Modified:
        if (patch::backupIsOriginal(target, check)) {
            if (gui::askYesNo(patch::restoreQuestion(target).c_str())) RestoreTarget(target, check.original);
        } else {
            gui::showMessage(patch::alreadyPatchedText);
        }
        return false;
    case patch::Match::ModifiedAfterHeader:
    case patch::Match::ModifiedWithoutHeader:
    case patch::Match::ModifiedOtherHeader:
        gui::showMessage(patch::alreadyPatchedText);
        return false;
    case patch::Match::OriginalOtherHeader:
        // The right file: its header's bytes do not count.
        Plan.expected = patch::afterHeaderOf(check);
        Plan.pastHeader = true;
        return true;
    case patch::Match::OriginalAfterHeader:
        if (!gui::askYesNo((std::string(patch::addedHeaderText) + " Patch it after the header?").c_str())) return false;
        Plan.expected = check.modified;
        Plan.pastHeader = true;
        return true;
    case patch::Match::OriginalWithoutHeader:
        if (table.writesBefore(static_cast<uint32_t>(patch::copierHeaderSize)) ||
            check.modified.size < patch::copierHeaderSize) {
            gui::showMessage(patch::headerChangedText);
            return false;
        }
        if (!gui::askYesNo((std::string(patch::lackingHeaderText) + " Patch it without the header?").c_str()))
            return false;
        Plan.expected = patch::afterHeaderOf(check);
        return true;
    case patch::Match::Other:
        break;
    }
    if (!gui::askYesNo((patch::notMadeForText(sum, check.original) + " Patch it anyway?").c_str())) return false;
    Plan.expected = check.modified;
    Plan.anyway = true;
    return true;
}

// Makes the self copy of `program` (self_copy.h). Says so when it cannot be made and returns
// either way: an older self copy may still be there to read.
void MakeOrReportSelfCopy(const std::string& program) {
    platform::setCurrentDirectory(StartDirectory);
    if (!MakeSelfCopy(program)) gui::showMessage(patch::selfCopyNotCreatedText(program).c_str());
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

// The target backup that "Create a backup copy of the file" asks for. A different file already
// there is replaced only if the user says so (kept, it is the way back; Cancel patches nothing);
// when no backup can be made, the user decides whether to patch without one. False when nothing
// is to be patched; `made` tells whether the backup now holds the target as it is.
bool MakeTargetBackup(const std::string& target, bool& made) {
    made = false;
    if (patch::existingBackup(target) == patch::ExistingBackup::Different) {
        switch (gui::askYesNoCancel(patch::replaceBackupQuestion(target).c_str())) {
        case gui::Answer::Yes: break;
        case gui::Answer::No: return true;
        case gui::Answer::Cancel: return false;
        }
    }
    if (platform::copyFile(target.c_str(), patch::backupPathOf(target).c_str())) {
        made = true;
        gui::showMessage(patch::backupCreatedText(target).c_str());
        return true;
    }
    gui::showMessage(patch::backupNotCreatedText(target).c_str());
    return gui::askYesNo(patch::patchWithoutBackupQuestion);
}

// Shows why an engine step on `target` failed: "Wrong IPS file!" (which also clears
// FileSelected) or the file error with the file's full path and the system's reason. A target
// refused for want of rights may instead be patched by the program started again as
// administrator; this window then closes.
void ReportFailure(const patch::Status& status, const std::string& target) {
    if (status.kind == patch::Status::Kind::WrongHeader) {
        gui::showMessage(patch::wrongIpsText);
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

// A target marked read-only is made writable if the user says so. False when it stays read-only.
bool AcceptReadOnly(const std::string& target) {
    if (!platform::isReadOnly(target.c_str())) return true;
    if (!gui::askYesNo(patch::readOnlyQuestion(target).c_str())) return false;
    if (platform::makeWritable(target.c_str())) return true;
    gui::showMessage(patch::errorMessage(patch::systemError(patch::FileAction::Write, target)).c_str());
    return false;
}

// "Select file" once the target is chosen: a fresh self copy, the patch located in it and every
// record listed, with the target opened for writing but not written, so that a damaged patch or
// an unwritable target is refused before "Patch!" changes anything. The program's own files are
// refused as the target before anything is done.
void SelectTarget(MainForm& self) {
    const std::string target = self.OpenDialog->fileName();
    // Before the self copy is made: copying onto a self copy that is the target would overwrite it.
    const std::string program = platform::programPath();
    if (std::string refusal = OwnFileRefusal(target, program, SelfCopyPlacesOf(program)); !refusal.empty()) {
        gui::showMessage(refusal.c_str());
        return;
    }
    if (patch::isTemporaryPath(target)) {
        gui::showMessage(patch::temporaryFileRefusal(target).c_str());
        return;
    }
    if (!AcceptReadOnly(target)) return;
    FileSelected = 1;
    patch::RecordTable& table = NewListing(*self.RecordGrid);
    MakeOrReportSelfCopy(program);
    Plan = {};
    std::optional<patch::CheckData> check;
    patch::Status status = patch::listPatch(SelfCopyPath(), target, &table, &check);
    if (!status.ok()) {
        ReportFailure(status, target);
        // "Patch!" would only meet the same failure: a new selection is needed.
        FileSelected = 0;
        return;
    }
    if (check && !AcceptTarget(target, *check, table)) {
        FileSelected = 0;
        return;
    }
    self.PatchButton->setEnabled(true);
    self.Label1->setText("     Status: file selected!");
    self.Label1->setTextColour(0xFF0000);
}

}  // namespace

// "Select file": the user chooses the target, which is then selected.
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

// Once the window is shown: the file the program was started with (dropped on its icon, or
// named in a console, or passed on by the instance that started it again as administrator) is
// selected as "Select file" selects the file chosen in the dialog.
void MainForm::Form1Show(gui::Object&) {
    MainForm& self = *MainFormInstance;
    if (Arguments.file.empty()) return;
    FileSelected = 0;
    self.OpenDialog->setFileName(Arguments.file);
    SelectTarget(self);
}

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
    bool backupMade = false;
    if (self.BackupCheckBox->checked()) {
        platform::setCurrentDirectory(StartDirectory);
        // Without the backup asked for, nothing is written unless the user says so; the file
        // stays selected for another try.
        if (!MakeTargetBackup(target, backupMade)) return;
    }
    patch::RecordTable& table = NewListing(*self.RecordGrid);
    const std::string selfCopy = SelfCopyPath();
    patch::Status status = patch::applyPatch(selfCopy, target, &table, Plan.shift);
    if (!status.ok()) {
        ReportFailure(status, target);
        return;
    }
    // A file the check data knew must now be the file the patch makes. The right file that is
    // not is an error; another file patched anyway is done, but not as this patch intends.
    std::string problem;
    if (Plan.expected) problem = patch::patchedFileProblem(target, *Plan.expected, Plan.pastHeader);
    if (!problem.empty() && !Plan.anyway) {
        gui::showMessage(problem.c_str());
        return;
    }
    if (!platform::deleteFile(selfCopy.c_str()))
        gui::showMessage(patch::errorMessage(patch::systemError(patch::FileAction::Delete, selfCopy)).c_str());
    self.PatchButton->setEnabled(false);
    if (!problem.empty()) {
        self.Label1->setText("     Status: patched, but not as this patch intends!");
        self.Label1->setTextColour(0x000000);
        gui::showMessage(patch::patchedAnywayText(target, backupMade).c_str());
        return;
    }
    self.Label1->setText("     Status: done!");
    self.Label1->setTextColour(0x8000);
    gui::showMessage(patch::completedText);
}
