#include "outcome.h"

#include <utility>

#include "messages/messages.h"
#include "patch/backup_path.h"
#include "patch/target_backup.h"
#include "patch/verdict.h"
#include "platform/console.h"
#include "platform/file.h"
#include "platform/hex.h"
#include "platform/path.h"

namespace ipsapply {

void printCheckData(const std::optional<patch::CheckData>& check) {
    if (!check) return;
    for (const auto& [name, sum] : {std::pair{"ORIGINAL", check->original}, std::pair{"MODIFIED", check->modified}})
        platform::writeOut(std::string("check data: ") + name + " " + std::to_string(sum.size) + " bytes, CRC-32 " +
                           platform::hexText(sum.crc, 8) + "\n");
    const uint64_t header = patch::copierHeaderSize;
    platform::writeOut("copier header: ORIGINAL after a 512-byte header, " +
                       std::to_string(check->original.size + header) + " bytes (--after-header)\n");
    if (check->afterHeader)
        platform::writeOut("copier header: ORIGINAL without its 512-byte header, " +
                           std::to_string(check->original.size - header) + " bytes, CRC-32 " +
                           platform::hexText(check->afterHeader->original, 8) + " (--without-header)\n");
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

namespace {

// The refusal of TARGET for `why`, with what can be done about it (`remedy`, if any).
int refuse(const std::string& target, const std::string& why, const std::string& remedy) {
    return fail(target + ": " + why + " Nothing was written" + (remedy.empty() ? "" : "; " + remedy) + ".");
}

}  // namespace

int checkTarget(const std::string& target, const std::optional<patch::CheckData>& check, patch::PatchFormat format,
                const Options& options, patch::PatchPlan& plan) {
    using Kind = patch::Verdict::Kind;
    patch::Verdict verdict;
    if (patch::Status status = patch::judgeTarget(target, check, verdict); !status.ok())
        return fail(patch::errorMessage(status.error));
    const bool ips = format == patch::PatchFormat::Ips;
    const bool forced = options.force && ips;
    const std::string forcing = ips ? "--force patches it anyway" : "";
    const auto notMadeFor = [&] { return messages::notMadeForText({verdict.size, verdict.crc}, check->original); };
    // Taken as the verdict says, unless forced without the option that would move the records:
    // then they land as they are, and nothing is read back.
    plan = {};
    switch (verdict.kind) {
    case Kind::Unchecked:
        if (options.afterHeader || options.withoutHeader)
            return refuse(target,
                          "the patch has no check data, so nothing tells whether this file has a copier header.", "");
        break;
    case Kind::Original:
        break;
    case Kind::OriginalOtherHeader:
        if (!ips) return refuse(target, notMadeFor(), forcing);
        break;
    case Kind::OriginalAfterHeader:
        if (options.afterHeader) break;
        if (!forced) return refuse(target, messages::addedHeaderText, "--after-header patches it after the header");
        return -1;
    case Kind::OriginalWithoutHeader:
        if (!ips) return refuse(target, notMadeFor(), forcing);
        if (options.withoutHeader) break;
        if (!forced)
            return refuse(target, messages::lackingHeaderText, "--without-header patches it without the header");
        return -1;
    case Kind::Restorable:
        if (forced) return -1;
        if (!ips) return refuse(target, messages::alreadyPatchedText, "");
        return refuse(target, messages::alreadyPatchedText,
                      "--restore puts " + platform::fileNameOf(patch::backupPathOf(target)) +
                          ", the unpatched file, back in its place, and --force patches it anyway");
    case Kind::Patched:
    case Kind::PatchedAfterHeader:
    case Kind::PatchedWithoutHeader:
    case Kind::PatchedOtherHeader:
        if (forced) return -1;
        return refuse(target, messages::alreadyPatchedText, forcing);
    case Kind::Other:
        if (!forced) return refuse(target, notMadeFor(), forcing);
        break;
    }
    plan = patch::planFor(verdict.kind, check);
    return -1;
}

}  // namespace ipsapply
