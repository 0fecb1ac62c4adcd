#include "tools/mkselfpatch/options.h"

#include "tools/mkselfpatch/stub.h"

namespace mkselfpatch {

std::string usage() {
    const DefaultStub stub = defaultStub();
    const std::string where = stub.path.empty() ? "selfpatch.exe, looked for at " + stub.looked + "\n  (none is there)"
                                                : "'" + stub.path + "'";
    return "usage: mkselfpatch [--stub selfpatch.exe] [--txt INFO.txt] [--xm MUSIC.xm] [--ips-only]\n"
           "                   ORIGINAL MODIFIED OUTPUT\n"
           "       mkselfpatch [--stub selfpatch.exe] [--txt INFO.txt] [--xm MUSIC.xm] --ips PATCH.ips\n"
           "                   ORIGINAL OUTPUT\n"
           "       mkselfpatch --version\n"
           "Writes OUTPUT, a patch program that turns ORIGINAL into MODIFIED: the stub followed by\n"
           "an IPS patch. Without --stub the stub is\n  " + where + "\n"
           "--txt and --xm copy the information text and the music beside OUTPUT under its name.\n"
           "--ips-only writes just the IPS patch to OUTPUT. --ips wraps an existing IPS patch made\n"
           "for ORIGINAL into a patch program.\n";
}

Parsed parseOptions(const std::vector<std::string>& arguments, Options& options, std::string& problem) {
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            files.push_back(arg);
            continue;
        }
        std::string* value = nullptr;
        if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            return Parsed::Help;
        } else if (arg == "--version") {
            return Parsed::Version;
        } else if (arg == "--ips-only") {
            options.ipsOnly = true;
        } else if (arg == "--stub") {
            value = &options.stub;
        } else if (arg == "--txt") {
            value = &options.txt;
        } else if (arg == "--xm") {
            value = &options.xm;
        } else if (arg == "--ips") {
            value = &options.ips;
        } else {
            problem = "unknown option " + arg;
            return Parsed::Wrong;
        }
        if (value) {
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
                problem = arg + " needs a file name";
                return Parsed::Wrong;
            }
            *value = arguments[++i];
        }
    }
    if (options.ipsOnly && (!options.stub.empty() || !options.txt.empty() || !options.xm.empty() ||
                            !options.ips.empty())) {
        problem = "--ips-only writes no patch program, so --stub, --txt, --xm and --ips do not apply";
        return Parsed::Wrong;
    }
    if (!options.ips.empty()) {
        if (files.size() != 2) {
            problem = "with --ips, expected ORIGINAL and OUTPUT";
            return Parsed::Wrong;
        }
        options.original = files[0];
        options.output = files[1];
        return Parsed::Run;
    }
    if (files.size() != 3) {
        problem = "expected ORIGINAL, MODIFIED and OUTPUT";
        return Parsed::Wrong;
    }
    options.original = files[0];
    options.modified = files[1];
    options.output = files[2];
    return Parsed::Run;
}

}  // namespace mkselfpatch
