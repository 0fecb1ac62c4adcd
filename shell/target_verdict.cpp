#include "shell/target_verdict.h"

#include "gui/application.h"
#include "messages/messages.h"
#include "patch/file_error.h"
#include "patch/restore.h"
#include "patch/verdict.h"
#include "platform/read_only.h"
#include "shell/Unit1.h"
#include "shell/window_texts.h"

namespace {

using Kind = patch::Verdict::Kind;

bool Ask(const std::string& question) { return gui::askYesNo(question.c_str()); }

// Puts the unpatched file back from the target backup; the status line says so. Shows a failure,
// which leaves the target as it was.
void RestoreTarget(const std::string& target, const patch::FileSum& original) {
    const patch::Status status = patch::restoreBackup(target, original);
    if (!status.ok()) {
        gui::showMessage(patch::errorMessage(status.error).c_str());
        return;
    }
    MainForm& self = *MainFormInstance;
    self.Label1->setText("     Status: unpatched file restored!");
    self.Label1->setTextColour(0x8000);
    gui::showMessage(messages::restoredText(target).c_str());
}

}  // namespace

bool AcceptTarget(const std::string& target, const std::optional<patch::CheckData>& check,
                  const patch::RecordTable* records, patch::PatchPlan& plan) {
    patch::Verdict verdict;
    if (patch::Status status = patch::judgeTarget(target, check, verdict); !status.ok()) {
        gui::showMessage(patch::errorMessage(status.error).c_str());
        return false;
    }
    // A BPS patch reads its file's bytes anywhere, so a header in front only moves them all; it
    // cannot make its file from another, nor from that file with a header of its own changed.
    if (!records && (verdict.kind == Kind::OriginalOtherHeader || verdict.kind == Kind::OriginalWithoutHeader ||
                     verdict.kind == Kind::Other)) {
        gui::showMessage(messages::notMadeForText({verdict.size, verdict.crc}, check->original).c_str());
        return false;
    }
    switch (verdict.kind) {
    case Kind::Unchecked:
    case Kind::Original:
    case Kind::OriginalOtherHeader:
        break;
    case Kind::OriginalAfterHeader:
        if (!Ask(std::string(messages::addedHeaderText) + " Patch it after the header?")) return false;
        break;
    case Kind::OriginalWithoutHeader:
        if (records->writesBefore(static_cast<uint32_t>(patch::copierHeaderSize)) ||
            check->modified.size < patch::copierHeaderSize) {
            gui::showMessage(messages::headerChangedText);
            return false;
        }
        if (!Ask(std::string(messages::lackingHeaderText) + " Patch it without the header?")) return false;
        break;
    case Kind::Restorable:
        if (Ask(RestoreQuestion(target))) RestoreTarget(target, check->original);
        return false;
    case Kind::Patched:
    case Kind::PatchedAfterHeader:
    case Kind::PatchedWithoutHeader:
    case Kind::PatchedOtherHeader:
        gui::showMessage(messages::alreadyPatchedText);
        return false;
    case Kind::Other:
        if (!Ask(messages::notMadeForText({verdict.size, verdict.crc}, check->original) + " Patch it anyway?"))
            return false;
        break;
    }
    plan = patch::planFor(verdict.kind, check);
    return true;
}

bool AcceptReadOnly(const std::string& target) {
    if (!platform::isReadOnly(target.c_str())) return true;
    if (!Ask(ReadOnlyQuestion(target))) return false;
    if (platform::makeWritable(target.c_str())) return true;
    gui::showMessage(patch::errorMessage(patch::systemError(patch::FileAction::Write, target)).c_str());
    return false;
}
