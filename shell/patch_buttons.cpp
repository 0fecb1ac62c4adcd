// "Select file" and "Patch!": the two handlers over the patch engine, with the steps they share
// (the self copy, the record table, showing a failed engine step), and the selection of the file
// the program was started with.
#include <memory>
#include <optional>
#include <utility>

#include "gui/application.h"
#include "messages/messages.h"
#include "patch/action_table.h"
#include "patch/backup_path.h"
#include "patch/bps_check.h"
#include "patch/bps_engine.h"
#include "patch/engine.h"
#include "patch/file_sum.h"
#include "patch/listing.h"
#include "patch/record_table.h"
#include "patch/replacement.h"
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
#include "shell/target_verdict.h"
#include "shell/window_texts.h"

namespace {

// How "Patch!" patches the target that "Select file" accepted.
patch::PatchPlan Plan;
// The kind of patch the self copy carries, as "Select file" found it.
patch::PatchFormat SelectedFormat = patch::PatchFormat::Ips;

// Makes this program's self copy of `program` (self_copy.h). Returns false, after saying so, when
// it cannot be made: a file that is not this program's own is never read for the patch.
bool MakeOrReportSelfCopy(const std::string& program) {
    platform::setCurrentDirectory(StartDirectory);
    if (MakeSelfCopy(program, platform::currentProcess().id)) return true;
    gui::showMessage(SelfCopyNotCreatedText(program).c_str());
    return false;
}

// Returns the text of column `column` of a grid row: number, offset, last position covered,
// "Execute"; column 4 stays empty.
std::string CellOf(patch::ListingRow&& texts, int column) {
    switch (column) {
    case 0: return std::move(texts.number);
    case 1: return std::move(texts.offset);
    case 2: return std::move(texts.last);
    case 3: return std::move(texts.action);
    }
    return {};
}

// RecordGrid's rows: the record table of an IPS patch or the action table of a BPS one, whose row
// r holds record or action r + 1, its texts made when a cell is read.
template <class Table>
class TableRows final : public gui::GridRows {
public:
    int rowCount() const override { return static_cast<int>(table.size()); }
    std::string cell(int column, int row) const override { return CellOf(table.row(static_cast<size_t>(row)), column); }

    Table table;
};

// Gives RecordGrid new, empty rows (letting go of the last listing) and returns their table, which
// the engine's walk fills.
template <class Table = patch::RecordTable>
Table& NewListing(gui::StringGrid& grid) {
    auto rows = std::make_unique<TableRows<Table>>();
    Table& table = rows->table;
    grid.setRows(std::move(rows));
    return table;
}

// Asks, where a different file is already the target's backup, whether to replace it with the
// target as it is (kept, it is the way back; Cancel patches nothing). Yes where there is none.
gui::Answer ReplaceBackupAnswer(const std::string& target) {
    if (patch::existingBackup(target) != patch::ExistingBackup::Different) return gui::Answer::Yes;
    return gui::askYesNoCancel(ReplaceBackupQuestion(target).c_str());
}

// Makes the target backup that "Create a backup copy of the file" asks for. A different file
// already there is replaced only if the user says so; when no backup can be made, the user
// decides whether to patch without one. Returns false when nothing is to be patched; `made` tells
// whether the backup now holds the target as it is.
bool MakeTargetBackup(const std::string& target, bool& made) {
    made = false;
    switch (ReplaceBackupAnswer(target)) {
    case gui::Answer::Yes: break;
    case gui::Answer::No: return true;
    case gui::Answer::Cancel: return false;
    }
    if (platform::copyFile(target.c_str(), patch::backupPathOf(target).c_str())) {
        made = true;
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
    if (patch::isTemporaryPath(target)) {
        gui::showMessage(messages::temporaryFileRefusal(target).c_str());
        return;
    }
    if (!AcceptReadOnly(target)) return;
    FileSelected = 1;
    if (!MakeOrReportSelfCopy(program)) {
        FileSelected = 0;
        return;
    }
    Plan = {};
    std::optional<patch::CheckData> check;
    const patch::RecordTable* records = nullptr;  // an IPS patch's, to tell where it writes
    patch::Status status = patch::patchFormatOf(SelfCopyPath(), SelectedFormat);
    if (status.ok() && SelectedFormat == patch::PatchFormat::Bps) {
        patch::BpsHeader header;
        status = patch::listBpsPatch(SelfCopyPath(), target, &NewListing<patch::ActionTable>(*self.RecordGrid), header);
        check = patch::checkDataOf(header);
    } else if (status.ok()) {
        patch::RecordTable& table = NewListing(*self.RecordGrid);
        records = &table;
        status = patch::checkPatchAndTarget(SelfCopyPath(), target, &table, &check);
    }
    if (!status.ok()) {
        ReportFailure(status, target);
        // "Patch!" would only meet the same failure: a new selection is needed.
        FileSelected = 0;
        return;
    }
    // Programs made by an earlier mkselfpatch carry it after "EOF" instead.
    if (std::optional<patch::CheckData> carried = CarriedCheckData()) check = carried;
    if (!AcceptTarget(target, check, records, Plan)) {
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

namespace {

// "Patch!" for an IPS patch: backs the target up when asked, then writes every record of the self
// copy's patch into it (after checking that the whole patch can be read), moved as the plan says.
// Returns false when the target is not patched; `backupMade` tells whether a backup was made.
bool PatchWithIps(MainForm& self, const std::string& target, const std::string& selfCopy, bool& backupMade) {
    if (self.BackupCheckBox->checked()) {
        platform::setCurrentDirectory(StartDirectory);
        // Without the backup asked for, nothing is written unless the user says so; the file
        // stays selected for another try.
        if (!MakeTargetBackup(target, backupMade)) return false;
    }
    patch::Status status = patch::applyPatch(selfCopy, target, &NewListing(*self.RecordGrid), Plan.shift);
    if (!status.ok()) ReportFailure(status, target);
    return status.ok();
}

// "Patch!" for a BPS patch: writes the result beside the target and checks it, then puts it in the
// target's place, keeping the target as its backup when asked (a different file already there is
// replaced only if the user says so; Cancel patches nothing). When the backup cannot be kept, the
// user decides whether to patch without one. Returns false when the target is not patched; it is
// then as it was.
bool PatchWithBps(MainForm& self, const std::string& target, const std::string& selfCopy, bool& backupMade) {
    bool backup = self.BackupCheckBox->checked();
    if (backup) {
        platform::setCurrentDirectory(StartDirectory);
        switch (ReplaceBackupAnswer(target)) {
        case gui::Answer::Yes: break;
        case gui::Answer::No: backup = false; break;
        case gui::Answer::Cancel: return false;
        }
    }
    patch::Replacement result(target);
    // A copier header that the patch's file lacks stays before the result.
    patch::Status status =
        patch::writeBpsPatchResult(selfCopy, target, &NewListing<patch::ActionTable>(*self.RecordGrid), result,
                                   Plan.pastHeader ? patch::copierHeaderSize : 0);
    if (status.ok() && backup) {
        if (result.replaceTarget(patch::backupPathOf(target)).ok()) {
            backupMade = true;
            gui::showMessage(messages::backupCreatedText(target).c_str());
        } else {
            gui::showMessage(messages::backupNotCreatedText(target).c_str());
            if (!gui::askYesNo(PatchWithoutBackupQuestion)) return false;
            status = result.replaceTarget();
        }
    } else if (status.ok()) {
        status = result.replaceTarget();
    }
    if (!status.ok()) ReportFailure(status, target);
    return status.ok();
}

}  // namespace

// Handles "Patch!": patches the target as the self copy's patch says, lets go of the self copy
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
    const std::string selfCopy = SelfCopyPath();
    bool backupMade = false;
    if (SelectedFormat == patch::PatchFormat::Bps ? !PatchWithBps(self, target, selfCopy, backupMade)
                                                   : !PatchWithIps(self, target, selfCopy, backupMade))
        return;
    // A file the check data knew must now be the file the patch makes. The right file that is not
    // is an error; another file patched anyway is patched, but not as this patch intends.
    bool asMade = true;
    if (Plan.expected) {
        if (const patch::Status read = patch::readBack(target, *Plan.expected, asMade, Plan.pastHeader); !read.ok()) {
            gui::showMessage(patch::errorMessage(read.error).c_str());
            return;
        }
        if (!asMade && !Plan.anyway) {
            gui::showMessage(messages::notAsPatchedText(target).c_str());
            return;
        }
    }
    ReleaseSelfCopy();
    self.PatchButton->setEnabled(false);
    if (!asMade) {
        self.Label1->setText("     Status: patched, but not as this patch intends!");
        self.Label1->setTextColour(0x000000);
        gui::showMessage(messages::patchedAnywayText(target, backupMade).c_str());
        return;
    }
    self.Label1->setText("     Status: done!");
    self.Label1->setTextColour(0x8000);
    gui::showMessage(messages::completedText);
}
