#include "tools/mkselfpatch/options.h"


namespace mkselfpatch {

const char usage[] =
    "usage: mkselfpatch [--stub selfpatch.exe] [--txt INFO.txt] [--xm MUSIC.xm]\n"
    "                   [--picture PICTURE.png] [--icon ICON.ico]\n"
    "                   [--txt-beside INFO.txt] [--xm-beside MUSIC.xm] [--ips-only]\n"
    "                   ORIGINAL MODIFIED OUTPUT\n"
    "Writes OUTPUT, a patch program that turns ORIGINAL into MODIFIED: the stub (by default\n"
    "selfpatch.exe beside this tool) followed by an IPS patch. The program carries the\n"
    "information text (--txt, UTF-8, UTF-16 or ANSI), the music (--xm, an XM module), the\n"
    "picture (--picture, PNG or BMP, fitted into 320 x 224) and the icon (--icon, an .ico file,\n"
    "or a PNG from which the usual sizes are made). --txt-beside and --xm-beside copy the text\n"
    "and the music beside OUTPUT under its name instead. --ips-only writes just the IPS patch\n"
    "to OUTPUT.\n";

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
    if (files.size() != 3) {
        problem = "expected ORIGINAL, MODIFIED and OUTPUT";
        return Parsed::Wrong;
    }
    const bool programOption = !options.stub.empty() || !options.txt.empty() || !options.xm.empty() ||
                               !options.picture.empty() || !options.icon.empty() || !options.txtBeside.empty() ||
                               !options.xmBeside.empty();
    if (options.ipsOnly && programOption) {
        problem = "--ips-only writes no patch program, so --stub, --txt, --xm, --picture, --icon, "
                  "--txt-beside and --xm-beside do not apply";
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
    options.original = files[0];
    options.modified = files[1];
    options.output = files[2];
    return Parsed::Run;
}

}  // namespace mkselfpatch
