#include "bps.h"

#include <cstdio>

#include "messages/messages.h"
#include "outcome.h"
#include "patch/backup_path.h"
#include "patch/bps_check.h"
#include "patch/bps_engine.h"
#include "patch/container_resources.h"
#include "patch/engine.h"
#include "patch/file_sum.h"
#include "patch/pieces_listing.h"
#include "platform/console.h"
#include "platform/hex.h"

namespace ipsapply {

namespace {

struct Printer final : patch::BpsSink {
    bool action(uint64_t number, const patch::BpsAction& action) override {
        platform::writeOut(std::to_string(number) + "\t" + platform::hexText(action.to) + "\t" +
                           platform::hexText(action.to + action.length - 1) + "\tExecute\n");
        return true;
    }
};

// Checks every action of the patch, telling `printer` (if given) about each.
patch::Status walk(const std::string& container, Printer* printer, patch::BpsHeader& header) {
    patch::Patch located;
    patch::Status status = patch::locatePatch(container, located);
    if (!status.ok()) return status;
    patch::BpsInput input(located.container.file, located.container.path, located.firstRecord, located.end);
    if (!(status = patch::checkBps(input, printer, header)).ok()) return status;
    return patch::closeFile(located.container);
}

}  // namespace

int runBps(const std::string& container, const std::string& target, const Options& options) {
    // The pieces a patch program carries in its resources; a plain .bps file has none.
    std::vector<patch::Resource> resources;
    if (!patch::readContainerResources(container, resources)) resources.clear();
    Printer printer;
    patch::BpsHeader header;
    if (int result = report(walk(container, target.empty() ? &printer : nullptr, header))) return result;
    const patch::CheckData check = patch::checkDataOf(header);
    const auto printListing = [&] {
        printCheckData(check);
        for (const std::string& line : patch::piecesListing(resources)) platform::writeOut(line + "\n");
    };
    if (target.empty()) {
        printListing();
        return 0;
    }
    patch::PatchPlan plan;
    if (int result = checkTarget(target, check, patch::PatchFormat::Bps, options, plan); result >= 0) return result;
    if (options.backup)
        if (int result = checkBackup(target, options.replaceBackup); result >= 0) return result;
    std::fflush(stdout);
    patch::Replacement result(target);
    const uint64_t kept = plan.pastHeader ? patch::copierHeaderSize : 0;
    if (int failed =
            report(patch::writeBpsPatchResult(container, target, options.list ? &printer : nullptr, result, kept)))
        return failed;
    if (options.list) printListing();
    if (options.backup) {
        const std::string backupPath = patch::backupPathOf(target);
        if (const patch::Status replaced = result.replaceTarget(backupPath); !replaced.ok()) {
            report(replaced);
            return fail(messages::backupNotCreatedText(target));
        }
        platform::writeError(messages::backupCreatedText(target) + "\n");
    } else if (int failed = report(result.replaceTarget())) {
        return failed;
    }
    bool asMade = false;
    if (patch::Status read = patch::readBack(target, check.modified, asMade, plan.pastHeader); !read.ok())
        return fail(patch::errorMessage(read.error));
    if (!asMade) return fail(messages::notAsPatchedText(target));
    platform::writeError(std::string(messages::completedText) + "\n");
    return 0;
}

}  // namespace ipsapply
