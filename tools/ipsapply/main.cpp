// ipsapply [--list] [--backup [--replace-backup]] [--force] [--after-header | --without-header]
//          CONTAINER TARGET
// ipsapply --list CONTAINER
// ipsapply --restore CONTAINER TARGET
// ipsapply --version | --help
//
// Finds the IPS or BPS patch in CONTAINER (a patch program, any file holding a marker, or a plain
// .ips or .bps file) and applies it to TARGET with the same engine as the window (a BPS patch as
// tools/ipsapply/bps.h says; --restore and --without-header are for IPS patches). --list prints one
// line per record to stdout, number<TAB>offset<TAB>last<TAB>Execute, before anything is written,
// and then the check data (with what else it recognises as the right file) and the truncation size
// if CONTAINER has them; with no TARGET it only lists; --list also names the pieces CONTAINER
// carries (lines "carries: ...") after them. --backup first copies TARGET to TARGET_backup; if that
// fails nothing is patched. A TARGET_backup already there that differs from TARGET (most likely the
// original, from an earlier run) is replaced only with --replace-backup; without it nothing is
// patched. Where CONTAINER has check data, a TARGET that is already patched or is another file is
// refused unless --force is given, the right file after a copier header it lacks or without the one
// it has unless --after-header or --without-header is given, and TARGET is read back after patching
// and compared with the file the patch makes. --restore puts TARGET_backup back in TARGET's place
// (through a temporary file beside it) when the check data knows TARGET as the patched file and the
// backup as the unpatched one. Messages go to stderr. Exit status 0 on success, 1 on any error.
// Paths and messages are UTF-8 (on Windows the arguments arrive wide and a console gets UTF-16, see
// platform/).
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bps.h"
#include "messages/messages.h"
#include "outcome.h"
#include "patch/backup_path.h"
#include "patch/bps_engine.h"
#include "patch/container_resources.h"
#include "patch/engine.h"
#include "patch/file_sum.h"
#include "patch/listing.h"
#include "patch/pieces.h"
#include "patch/pieces_listing.h"
#include "patch/replacement.h"
#include "patch/restore.h"
#include "patch/verdict.h"
#include "platform/console.h"
#include "platform/file.h"
#include "platform/tool_main.h"
#include "version.h"

namespace {

using ipsapply::adviseAdministrator;
using ipsapply::fail;
using ipsapply::Options;
using ipsapply::report;
using Kind = patch::Verdict::Kind;

struct Printer final : patch::RecordSink {
    bool record(uint32_t number, const patch::Record& record) override {
        patch::ListingRow row = patch::listingRow(number, record);
        platform::writeOut(row.number + "\t" + row.offset + "\t" + row.last + "\t" + row.action + "\n");
        return true;
    }
};

const char usageText[] = "usage: ipsapply [--list] [--backup [--replace-backup]] [--force]\n"
                         "                [--after-header | --without-header] CONTAINER TARGET\n"
                         "       ipsapply --list CONTAINER\n"
                         "       ipsapply --restore CONTAINER TARGET\n"
                         "       ipsapply --version | --help\n";

// Prints the usage for a command line it does not fit; the exit status 1.
int usage() {
    platform::writeError(usageText);
    return 1;
}

// What the container says besides its records: the check data, the truncation size and the
// pieces it carries.
struct Trailer {
    std::optional<patch::CheckData> check;
    std::optional<uint32_t> truncation;
    std::vector<patch::Resource> resources;
};

void printTrailer(const Trailer& trailer) {
    ipsapply::printCheckData(trailer.check);
    if (trailer.truncation)
        platform::writeOut("truncation: the target is cut to " + std::to_string(*trailer.truncation) + " bytes\n");
    for (const std::string& line : patch::piecesListing(trailer.resources)) platform::writeOut(line + "\n");
}

// Walks the container's records (telling `printer`, if given) and reads what it says besides.
patch::Status walk(const std::string& container, Printer* printer, Trailer& trailer) {
    // The check data in the resources, where mkselfpatch puts it; after "EOF" in programs of an
    // earlier one. Read before the engine opens the container for writing too, which a file opened
    // to be shared for reading only does not allow beside it.
    if (patch::readContainerResources(container, trailer.resources))
        trailer.check = patch::carriedCheckData(trailer.resources);
    patch::Patch located;
    patch::Status status = patch::locatePatch(container, located);
    if (status.ok()) status = patch::listRecords(located, printer);
    if (status.ok() && !trailer.check) status = patch::readCheckData(located, trailer.check);
    if (status.ok()) status = patch::readTruncation(located, trailer.truncation);
    if (status.ok()) status = patch::closeFile(located.container);
    return status;
}

int listOnly(const std::string& container, Printer& printer) {
    Trailer trailer;
    const int result = report(walk(container, &printer, trailer));
    if (result == 0) printTrailer(trailer);
    return result;
}

// Runs --restore: puts TARGET_backup in TARGET's place when the check data knows TARGET as the
// patched file and the backup as the unpatched one.
int restore(const std::string& container, const std::string& target) {
    Trailer trailer;
    if (int result = report(walk(container, nullptr, trailer))) return result;
    if (!trailer.check)
        return fail(container + " has no check data: nothing tells whether " + patch::backupPathOf(target) +
                    " is the unpatched file. Nothing was restored.");
    patch::Verdict verdict;
    if (patch::Status status = patch::judgeTarget(target, trailer.check, verdict); !status.ok())
        return fail(patch::errorMessage(status.error));
    if (verdict.kind == Kind::Patched)
        return fail(patch::backupPathOf(target) + " is not the file this patch was made for. Nothing was restored.");
    if (verdict.kind != Kind::Restorable)
        return fail(target + " is not the file this patch makes. Nothing was restored.");
    if (int result = report(patch::restoreBackup(target, trailer.check->original))) return result;
    platform::writeError(messages::restoredText(target) + "\n");
    return 0;
}

}  // namespace

int toolMain(const std::vector<std::string>& arguments) {
    if (arguments.size() == 2 && arguments[1] == "--version") {
        platform::writeOut("ipsapply " SELFPATCH_VERSION "\n" SELFPATCH_NOTICE "\n");
        return 0;
    }
    if (arguments.size() == 2 && arguments[1] == "--help") {
        platform::writeOut(usageText);
        return 0;
    }
    Options options;
    std::string paths[2];
    int count = 0;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--list")
            options.list = true;
        else if (argument == "--backup")
            options.backup = true;
        else if (argument == "--replace-backup")
            options.replaceBackup = true;
        else if (argument == "--force")
            options.force = true;
        else if (argument == "--restore")
            options.restore = true;
        else if (argument == "--after-header")
            options.afterHeader = true;
        else if (argument == "--without-header")
            options.withoutHeader = true;
        else if ((!argument.empty() && argument[0] == '-') || count == 2)
            return usage();
        else
            paths[count++] = argument;
    }
    const bool patching = options.backup || options.force || options.afterHeader || options.withoutHeader;
    if (count == 0 || (count == 1 && (!options.list || patching || options.restore))) return usage();
    if (options.replaceBackup && !options.backup) return usage();
    if (options.restore && (count != 2 || options.list || patching)) return usage();
    if (options.afterHeader && options.withoutHeader) return usage();
    if (count == 2 && patch::isTemporaryPath(paths[1])) return fail(messages::temporaryFileRefusal(paths[1]));
    patch::PatchFormat format = patch::PatchFormat::Ips;
    if (patch::patchFormatOf(paths[0], format).ok() && format == patch::PatchFormat::Bps) {
        if (options.restore || options.withoutHeader)
            return fail(paths[0] + " holds a BPS patch: --restore and --without-header are for IPS patches.");
        return ipsapply::runBps(paths[0], count == 2 ? paths[1] : std::string(), options);
    }
    if (options.restore) return restore(paths[0], paths[1]);

    Printer printer;
    if (count == 1) return listOnly(paths[0], printer);

    const std::string& target = paths[1];
    Trailer trailer;
    if (int result = report(walk(paths[0], nullptr, trailer))) return result;
    patch::PatchPlan plan;
    if (int result = ipsapply::checkTarget(target, trailer.check, patch::PatchFormat::Ips, options, plan); result >= 0)
        return result;
    bool backupMade = false;
    if (options.backup) {
        const std::string backupPath = patch::backupPathOf(target);
        if (int result = ipsapply::checkBackup(target, options.replaceBackup); result >= 0) return result;
        if (!platform::copyFile(target.c_str(), backupPath.c_str())) {
            int code = platform::lastError();
            platform::writeError(messages::backupNotCreatedText(target) + "\n");
            adviseAdministrator(code, backupPath);
            return 1;
        }
        backupMade = true;
        platform::writeError(messages::backupCreatedText(target) + "\n");
    }
    std::fflush(stdout);
    if (int result = report(patch::applyPatch(paths[0], target, options.list ? &printer : nullptr, plan.shift)))
        return result;
    if (options.list) printTrailer(trailer);
    if (plan.expected) {
        bool asMade = false;
        if (patch::Status read = patch::readBack(target, *plan.expected, asMade, plan.pastHeader); !read.ok())
            return fail(patch::errorMessage(read.error));
        if (!asMade)
            return fail(plan.anyway ? messages::patchedAnywayText(target, backupMade) : messages::notAsPatchedText(target));
    }
    platform::writeError(std::string(messages::completedText) + "\n");
    return 0;
}
