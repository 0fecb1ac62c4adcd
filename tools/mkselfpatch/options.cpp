#include "tools/mkselfpatch/options.h"

#include <cstring>
#include <vector>

namespace mkselfpatch {

const char usage[] =
    "usage: mkselfpatch [--stub selfpatch.exe] [--txt INFO.txt] [--xm MUSIC.xm] [--ips-only]\n"
    "                   ORIGINAL MODIFIED OUTPUT\n"
    "Writes OUTPUT, a patch program that turns ORIGINAL into MODIFIED: the stub (by default\n"
    "selfpatch.exe beside this tool) followed by an IPS patch. --txt and --xm copy the\n"
    "information text and the music beside OUTPUT under its name. --ips-only writes just the\n"
    "IPS patch to OUTPUT.\n";

Parsed parseOptions(int argc, char** argv, Options& options, std::string& problem) {
    std::vector<const char*> files;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (optionsEnded || arg[0] != '-' || arg[1] == '\0') {
            files.push_back(arg);
            continue;
        }
        std::string* value = nullptr;
        if (std::strcmp(arg, "--") == 0) {
            optionsEnded = true;
        } else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            return Parsed::Help;
        } else if (std::strcmp(arg, "--ips-only") == 0) {
            options.ipsOnly = true;
        } else if (std::strcmp(arg, "--stub") == 0) {
            value = &options.stub;
        } else if (std::strcmp(arg, "--txt") == 0) {
            value = &options.txt;
        } else if (std::strcmp(arg, "--xm") == 0) {
            value = &options.xm;
        } else {
            problem = std::string("unknown option ") + arg;
            return Parsed::Wrong;
        }
        if (value) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                problem = std::string(arg) + " needs a file name";
                return Parsed::Wrong;
            }
            *value = argv[++i];
        }
    }
    if (files.size() != 3) {
        problem = "expected ORIGINAL, MODIFIED and OUTPUT";
        return Parsed::Wrong;
    }
    if (options.ipsOnly && (!options.stub.empty() || !options.txt.empty() || !options.xm.empty())) {
        problem = "--ips-only writes no patch program, so --stub, --txt and --xm do not apply";
        return Parsed::Wrong;
    }
    options.original = files[0];
    options.modified = files[1];
    options.output = files[2];
    return Parsed::Run;
}

}  // namespace mkselfpatch
