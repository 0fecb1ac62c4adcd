/*
 * Turns the argument list into an Options value in one pass from left to right. An argument is
 * either a file name, kept in order, or an option, which sets a flag or picks the field that the
 * next argument fills. The number of files and the mix of options are judged after the pass, so
 * their order on the command line does not matter there.
 */
#include "tools/mkselfpatch/options.h"


namespace mkselfpatch {

const char usage[] =
    "usage: mkselfpatch [--stub selfpatch.exe] [--txt INFO.txt] [--xm MUSIC.xm] [--ips-only]\n"
    "                   ORIGINAL MODIFIED OUTPUT\n"
    "Writes OUTPUT, a patch program that turns ORIGINAL into MODIFIED: the stub (by default\n"
    "selfpatch.exe beside this tool) followed by an IPS patch. --txt and --xm copy the\n"
    "information text and the music beside OUTPUT under its name. --ips-only writes just the\n"
    "IPS patch to OUTPUT.\n";

Parsed parseOptions(const std::vector<std::string>& arguments, Options& options, std::string& problem) {
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        // An empty argument and a lone "-" count as file names. After "--" everything does, so "--
        // -a b c" can name a file that begins with a dash.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            files.push_back(arg);
            continue;
        }
        std::string* value = nullptr;
        if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            return Parsed::Help;
        } else if (arg == "--ips-only") {
            options.ipsOnly = true;
        } else if (arg == "--stub") {
            value = &options.stub;
        } else if (arg == "--txt") {
            value = &options.txt;
        } else if (arg == "--xm") {
            value = &options.xm;
        } else {
            problem = "unknown option " + arg;
            return Parsed::Wrong;
        }
        if (value) {
            // The value may itself begin with a dash: "--txt --xm" makes "--xm" the text file's
            // name. An empty value is refused because an empty field stands for an option not
            // given.
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
                problem = arg + " needs a file name";
                return Parsed::Wrong;
            }
            *value = arguments[++i];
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
