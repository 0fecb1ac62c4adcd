// ipsapply [--list] [--backup] CONTAINER TARGET
//
// Finds the IPS patch in CONTAINER (a patch program, or any file holding the marker) and applies
// it to TARGET with the same engine as the window. --list prints one line per record to stdout,
// number<TAB>offset<TAB>last<TAB>Execute, before anything is written; with no TARGET it only
// lists. --backup first copies TARGET to TARGET_backup; if that fails nothing is patched.
// Messages go to stderr. Exit status 0 on success, 1 on any error.
#include <cstdio>
#include <cstring>
#include <string>

#include "patch/engine.h"
#include "patch/listing.h"
#include "patch/texts.h"

namespace {

struct Printer final : patch::RecordSink {
    void record(uint32_t number, const patch::Record& record) override {
        patch::ListingRow row = patch::listingRow(number, record);
        std::printf("%s\t%s\t%s\t%s\n", row.number.c_str(), row.offset.c_str(), row.last.c_str(),
                    row.action.c_str());
    }
};

int usage() {
    std::fputs("usage: ipsapply [--list] [--backup] CONTAINER TARGET\n"
               "       ipsapply --list CONTAINER\n",
               stderr);
    return 1;
}

// Prints why the engine stopped; the exit status.
int report(const patch::Status& status) {
    if (status.ok()) return 0;
    if (status.kind == patch::Status::Kind::WrongHeader)
        std::fprintf(stderr, "%s\n", patch::wrongIpsText);
    else
        std::fprintf(stderr, "%s\n", patch::errorMessage(status.error).c_str());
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

int main(int argc, char** argv) {
    bool list = false, backup = false;
    std::string paths[2];
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--list") == 0)
            list = true;
        else if (std::strcmp(argv[i], "--backup") == 0)
            backup = true;
        else if (argv[i][0] == '-' || count == 2)
            return usage();
        else
            paths[count++] = argv[i];
    }
    if (count == 0 || (count == 1 && (!list || backup))) return usage();

    Printer printer;
    if (count == 1) return listOnly(paths[0], printer);

    const std::string& target = paths[1];
    if (backup) {
        if (!platform::copyFile(target.c_str(), patch::backupPathOf(target).c_str())) {
            std::fprintf(stderr, "%s\n", patch::backupNotCreatedText(target).c_str());
            return 1;
        }
        std::fprintf(stderr, "%s\n", patch::backupCreatedText(target).c_str());
    }
    std::fflush(stdout);
    int result = report(patch::applyPatch(paths[0], target, list ? &printer : nullptr));
    if (result == 0) std::fprintf(stderr, "%s\n", patch::completedText);
    return result;
}
