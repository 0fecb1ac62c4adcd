// ipsapply [--list] [--backup] CONTAINER TARGET
//
// Finds the IPS patch in CONTAINER (a patch program, or any file holding the marker) and applies
// it to TARGET with the same engine as the window. --list prints one line per record to stdout,
// number<TAB>offset<TAB>last<TAB>Execute, before anything is written; with no TARGET it only
// lists. --backup first copies TARGET to TARGET_backup; if that fails nothing is patched.
// Messages go to stderr. Exit status 0 on success, 1 on any error. Paths and messages are UTF-8
// (on Windows the arguments arrive wide and a console gets UTF-16, see platform/).
#include <cstdio>
#include <string>

#include "patch/engine.h"
#include "patch/listing.h"
#include "patch/texts.h"
#include "platform/console.h"
#include "platform/file.h"
#include "platform/tool_main.h"

namespace {

struct Printer final : patch::RecordSink {
    void record(uint32_t number, const patch::Record& record) override {
        patch::ListingRow row = patch::listingRow(number, record);
        platform::writeOut(row.number + "\t" + row.offset + "\t" + row.last + "\t" + row.action + "\n");
    }
};

int usage() {
    platform::writeError("usage: ipsapply [--list] [--backup] CONTAINER TARGET\n"
                         "       ipsapply --list CONTAINER\n");
    return 1;
}

// After the system refused `path` with `code`: how to get the rights it wants, if that is why.
void adviseAdministrator(int code, const std::string& path) {
    if (platform::refusedForRights(code, path.c_str()))
        platform::writeError(patch::needsAdministratorText(path) +
                             " Run ipsapply again in a console started as administrator.\n");
}

// Prints why the engine stopped, and where the system refused a file for want of rights, how to
// get them; the exit status.
int report(const patch::Status& status) {
    if (status.ok()) return 0;
    if (status.kind == patch::Status::Kind::WrongHeader) {
        platform::writeError(std::string(patch::wrongIpsText) + "\n");
        return 1;
    }
    platform::writeError(patch::errorMessage(status.error) + "\n");
    adviseAdministrator(status.error.code, status.error.path);
    return 1;
}

int listOnly(const std::string& container, Printer& printer) {
    patch::Patch located;
    patch::Status status = patch::locatePatch(container, located);
    if (status.ok()) status = patch::listRecords(located, &printer);
    if (status.ok()) status = patch::closeFile(located.container);
    return report(status);
}

}  // namespace

int toolMain(const std::vector<std::string>& arguments) {
    bool list = false, backup = false;
    std::string paths[2];
    int count = 0;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--list")
            list = true;
        else if (argument == "--backup")
            backup = true;
        else if ((!argument.empty() && argument[0] == '-') || count == 2)
            return usage();
        else
            paths[count++] = argument;
    }
    if (count == 0 || (count == 1 && (!list || backup))) return usage();

    Printer printer;
    if (count == 1) return listOnly(paths[0], printer);

    const std::string& target = paths[1];
    if (backup) {
        const std::string backupPath = patch::backupPathOf(target);
        if (!platform::copyFile(target.c_str(), backupPath.c_str())) {
            int code = platform::lastError();
            platform::writeError(patch::backupNotCreatedText(target) + "\n");
            adviseAdministrator(code, backupPath);
            return 1;
        }
        platform::writeError(patch::backupCreatedText(target) + "\n");
    }
    std::fflush(stdout);
    int result = report(patch::applyPatch(paths[0], target, list ? &printer : nullptr));
    if (result == 0) platform::writeError(std::string(patch::completedText) + "\n");
    return result;
}
