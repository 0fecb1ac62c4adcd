#include "tools/mkselfpatch/options.h"

#include "tools/mkselfpatch/stub.h"

namespace mkselfpatch {

std::string usage() {
    const DefaultStub stub = defaultStub();
    const std::string where = stub.path.empty() ? "selfpatch.exe, looked for at " + stub.looked + "\n  (none is there)"
                                                : "'" + stub.path + "'";
    return "usage: mkselfpatch [--stub selfpatch.exe] [--txt INFO.txt] [--xm MUSIC.xm]\n"
           "                   [--picture PICTURE.png] [--icon ICON.ico]\n"
           "                   [--txt-beside INFO.txt] [--xm-beside MUSIC.xm] [--ips-only]\n"
           "                   ORIGINAL MODIFIED OUTPUT\n"
           "       mkselfpatch [the options of a program] --ips PATCH.ips ORIGINAL OUTPUT\n"
           "       mkselfpatch --version\n"
           "Writes OUTPUT, a patch program that turns ORIGINAL into MODIFIED: the stub followed by\n"
           "an IPS patch. Without --stub the stub is\n  " + where + "\n"
           "The program carries the information text (--txt, UTF-8, UTF-16 or ANSI), the music\n"
           "(--xm, an XM module), the picture (--picture, PNG or BMP, fitted into 320 x 224) and the\n"
           "icon (--icon, an .ico file, or a PNG from which the usual sizes are made). --txt-beside\n"
           "and --xm-beside copy the text and the music beside OUTPUT under its name instead.\n"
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
        } else if (arg == "--picture") {
            value = &options.picture;
        } else if (arg == "--icon") {
            value = &options.icon;
        } else if (arg == "--txt-beside") {
            value = &options.txtBeside;
        } else if (arg == "--xm-beside") {
            value = &options.xmBeside;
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
    const bool programOption = !options.stub.empty() || !options.txt.empty() || !options.xm.empty() ||
                               !options.picture.empty() || !options.icon.empty() || !options.txtBeside.empty() ||
                               !options.xmBeside.empty() || !options.ips.empty();
    if (options.ipsOnly && programOption) {
        problem = "--ips-only writes no patch program, so --stub, --txt, --xm, --picture, --icon, "
                  "--txt-beside, --xm-beside and --ips do not apply";
        return Parsed::Wrong;
    }
    if (!options.txt.empty() && !options.txtBeside.empty()) {
        problem = "--txt and --txt-beside both give the information text; give one";
        return Parsed::Wrong;
    }
    if (!options.xm.empty() && !options.xmBeside.empty()) {
        problem = "--xm and --xm-beside both give the music; give one";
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
