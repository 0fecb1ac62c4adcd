#include "outcome.h"

#include <utility>

#include "messages/messages.h"
#include "patch/backup_path.h"
#include "patch/target_backup.h"
#include "platform/console.h"
#include "platform/file.h"
#include "platform/hex.h"

namespace ipsapply {

void printCheckData(const std::optional<patch::CheckData>& check) {
    if (!check) return;
    for (const auto& [name, sum] : {std::pair{"ORIGINAL", check->original}, std::pair{"MODIFIED", check->modified}})
        platform::writeOut(std::string("check data: ") + name + " " + std::to_string(sum.size) + " bytes, CRC-32 " +
                           platform::hexText(sum.crc, 8) + "\n");
}

int fail(const std::string& message) {
    platform::writeError(message + "\n");
    return 1;
}

void adviseAdministrator(int code, const std::string& path) {
    if (platform::refusedForRights(code, path.c_str()))
        platform::writeError(messages::needsAdministratorText(path) +
                             " " + messages::runAsAdministratorText("ipsapply") + ".\n");
}

int report(const patch::Status& status) {
    if (status.ok()) return 0;
    if (status.kind == patch::Status::Kind::WrongHeader) {
        platform::writeError(std::string(messages::wrongIpsText) + "\n");
        return 1;
    }
    platform::writeError(patch::errorMessage(status.error) + "\n");
    adviseAdministrator(status.error.code, status.error.path);
    return 1;
}

int checkBackup(const std::string& target, bool replaceBackup) {
    if (replaceBackup || patch::existingBackup(target) != patch::ExistingBackup::Different) return -1;
    return fail(patch::backupPathOf(target) +
                ": A different backup copy is already there. Nothing was written; --replace-backup replaces it.");
}

int checkTarget(const std::string& target, const std::optional<patch::CheckData>& check, bool force, Forcing forcing,
                patch::Verdict& verdict) {
    using Kind = patch::Verdict::Kind;
    if (patch::Status status = patch::judgeTarget(target, check, verdict); !status.ok())
        return fail(patch::errorMessage(status.error));
    const bool forced = force && forcing == Forcing::Allowed;
    const std::string advice =
        forcing == Forcing::Allowed ? " Nothing was written; --force patches it anyway." : " Nothing was written.";
    switch (verdict.kind) {
    case Kind::Unchecked:
    case Kind::Original:
        return -1;
    case Kind::Patched:
    case Kind::PatchedAfterHeader:
    case Kind::PatchedWithoutHeader:
    case Kind::PatchedOtherHeader:
    case Kind::Restorable:
        if (forced) return -1;
        return fail(target + ": " + messages::alreadyPatchedText + advice);
    case Kind::OriginalOtherHeader:
    case Kind::OriginalAfterHeader:
    case Kind::OriginalWithoutHeader:
    case Kind::Other:
        break;
    }
    if (forced) return -1;
    return fail(target + ": " + messages::notMadeForText({verdict.size, verdict.crc}, check->original) + advice);
}

}  // namespace ipsapply
