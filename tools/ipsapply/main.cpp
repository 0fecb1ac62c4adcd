// ipsapply [--list] [--backup [--replace-backup]] [--force] CONTAINER TARGET
//
// Finds the IPS patch in CONTAINER (a patch program, or any file holding the marker) and applies
// it to TARGET with the same engine as the window. --list prints one line per record to stdout,
// number<TAB>offset<TAB>last<TAB>Execute, before anything is written, and then the check data
// if CONTAINER has any; with no TARGET it only lists. --backup first copies TARGET to
// TARGET_backup; if that fails nothing is patched. A TARGET_backup already there that differs from
// TARGET (most likely the original, from an earlier run) is replaced only with --replace-backup;
// without it nothing is patched. --list also names the pieces CONTAINER carries (lines
// "carries: ..."), after the check data. Where CONTAINER has check data, a TARGET that is already
// patched or is another file is refused unless --force is given, and a TARGET that was the right
// file is read back after patching and compared with the file the patch makes.
// Messages go to stderr. Exit status 0 on success, 1 on any error. Paths and messages are UTF-8
// (on Windows the arguments arrive wide and a console gets UTF-16, see platform/).
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "messages/messages.h"
#include "patch/backup_path.h"
#include "patch/container_resources.h"
#include "patch/engine.h"
#include "patch/file_sum.h"
#include "patch/listing.h"
#include "patch/pieces.h"
#include "patch/pieces_listing.h"
#include "patch/target_backup.h"
#include "patch/verdict.h"
#include "platform/console.h"
#include "platform/file.h"
#include "platform/hex.h"
#include "platform/tool_main.h"
#include "version.h"

namespace {

struct Printer final : patch::RecordSink {
    bool record(uint32_t number, const patch::Record& record) override {
        patch::ListingRow row = patch::listingRow(number, record);
        platform::writeOut(row.number + "\t" + row.offset + "\t" + row.last + "\t" + row.action + "\n");
        return true;
    }
};

int usage() {
    platform::writeError("usage: ipsapply [--list] [--backup [--replace-backup]] [--force] CONTAINER TARGET\n"
                         "       ipsapply --list CONTAINER\n"
                         "       ipsapply --version\n");
    return 1;
}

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

// Tells, after the system refused `path` with `code`, how to get the rights it wants, if that is
// why.
void adviseAdministrator(int code, const std::string& path) {
    if (platform::refusedForRights(code, path.c_str()))
        platform::writeError(messages::needsAdministratorText(path) +
                             " " + messages::runAsAdministratorText("ipsapply") + ".\n");
}

// Prints why the engine stopped, and where the system refused a file for want of rights, how to
// get them; the exit status.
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

// Walks the container's records (telling `printer`, if given) and reads its check data.
patch::Status walk(const std::string& container, Printer* printer, std::optional<patch::CheckData>& check,
                   std::vector<patch::Resource>& resources) {
    // In the resources, where mkselfpatch puts it; after "EOF" in programs of an earlier one. Read
    // before the engine opens the container for writing too, which a file opened to be shared
    // for reading only does not allow beside it.
    if (patch::readContainerResources(container, resources)) check = patch::carriedCheckData(resources);
    patch::Patch located;
    patch::Status status = patch::locatePatch(container, located);
    if (status.ok()) status = patch::listRecords(located, printer);
    if (status.ok() && !check) status = patch::readCheckData(located, check);
    if (status.ok()) status = patch::closeFile(located.container);
    return status;
}

int listOnly(const std::string& container, Printer& printer) {
    std::optional<patch::CheckData> check;
    std::vector<patch::Resource> resources;
    const int result = report(walk(container, &printer, check, resources));
    if (result == 0) printCheckData(check);
    if (result == 0)
        for (const std::string& line : patch::piecesListing(resources)) platform::writeOut(line + "\n");
    return result;
}

// Acts on the verdict on the target: refuses a file already patched or another file unless
// forced. Returns -1 to go on, or the exit status.
int checkTarget(const std::string& target, const std::optional<patch::CheckData>& check, bool force,
                patch::Verdict& verdict) {
    if (patch::Status status = patch::judgeTarget(target, check, verdict); !status.ok())
        return fail(patch::errorMessage(status.error));
    const char forceAdvice[] = " Nothing was written; --force patches it anyway.";
    switch (verdict.kind) {
    case patch::Verdict::Kind::Unchecked:
    case patch::Verdict::Kind::Original:
        return -1;
    case patch::Verdict::Kind::Patched:
        if (force) return -1;
        return fail(target + ": " + messages::alreadyPatchedText + forceAdvice);
    case patch::Verdict::Kind::Other:
        break;
    }
    if (force) return -1;
    return fail(target + ": " + messages::notMadeForText + " " + messages::sizesText(verdict.size, check->original.size) +
                forceAdvice);
}

}  // namespace

int toolMain(const std::vector<std::string>& arguments) {
    if (arguments.size() == 2 && arguments[1] == "--version") {
        platform::writeOut("ipsapply " SELFPATCH_VERSION "\n" SELFPATCH_NOTICE "\n");
        return 0;
    }
    bool list = false, backup = false, replaceBackup = false, force = false;
    std::string paths[2];
    int count = 0;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--list")
            list = true;
        else if (argument == "--backup")
            backup = true;
        else if (argument == "--replace-backup")
            replaceBackup = true;
        else if (argument == "--force")
            force = true;
        else if ((!argument.empty() && argument[0] == '-') || count == 2)
            return usage();
        else
            paths[count++] = argument;
    }
    if (count == 0 || (count == 1 && (!list || backup || force)) || (replaceBackup && !backup)) return usage();

    Printer printer;
    if (count == 1) return listOnly(paths[0], printer);

    const std::string& target = paths[1];
    std::optional<patch::CheckData> check;
    std::vector<patch::Resource> resources;
    if (int result = report(walk(paths[0], nullptr, check, resources))) return result;
    patch::Verdict verdict;
    if (int result = checkTarget(target, check, force, verdict); result >= 0) return result;
    if (backup) {
        const std::string backupPath = patch::backupPathOf(target);
        if (!replaceBackup && patch::existingBackup(target) == patch::ExistingBackup::Different)
            return fail(backupPath + ": A different backup copy is already there. Nothing was written; "
                                     "--replace-backup replaces it.");
        if (!platform::copyFile(target.c_str(), backupPath.c_str())) {
            int code = platform::lastError();
            platform::writeError(messages::backupNotCreatedText(target) + "\n");
            adviseAdministrator(code, backupPath);
            return 1;
        }
        platform::writeError(messages::backupCreatedText(target) + "\n");
    }
    std::fflush(stdout);
    if (int result = report(patch::applyPatch(paths[0], target, list ? &printer : nullptr))) return result;
    if (list) printCheckData(check);
    if (list)
        for (const std::string& line : patch::piecesListing(resources)) platform::writeOut(line + "\n");
    if (verdict.kind == patch::Verdict::Kind::Original) {
        bool asMade = false;
        if (patch::Status read = patch::readBack(target, check->modified, asMade); !read.ok())
            return fail(patch::errorMessage(read.error));
        if (!asMade) return fail(messages::notAsPatchedText(target));
    }
    platform::writeError(std::string(messages::completedText) + "\n");
    return 0;
}
