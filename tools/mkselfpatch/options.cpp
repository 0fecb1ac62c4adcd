#include "tools/mkselfpatch/options.h"

#include "tools/mkselfpatch/stub.h"

namespace mkselfpatch {

namespace {

// Reads the value of --format. False, with the reason, for a name other than ips and bps.
bool parseFormat(const std::string& name, Format& format, std::string& problem) {
    if (name == "ips" || name == "bps") {
        format = name == "ips" ? Format::Ips : Format::Bps;
        return true;
    }
    problem = "unknown format " + name + " (ips or bps)";
    return false;
}

}  // namespace

std::string usage() {
    const DefaultStub stub = defaultStub();
    const std::string where = stub.path.empty() ? "selfpatch.exe, looked for at " + stub.looked + "\n  (none is there)"
                                                : "'" + stub.path + "'";
    return "usage: mkselfpatch [--stub selfpatch.exe] [--txt INFO.txt] [--xm MUSIC.xm]\n"
           "                   [--picture PICTURE.png] [--icon ICON.ico]\n"
           "                   [--txt-beside INFO.txt] [--xm-beside MUSIC.xm]\n"
           "                   [--format ips|bps] [--ips-only | --bps-only] ORIGINAL MODIFIED OUTPUT\n"
           "       mkselfpatch [the options of a program] --ips PATCH.ips ORIGINAL OUTPUT\n"
           "       mkselfpatch --version\n"
           "Writes OUTPUT, a patch program that turns ORIGINAL into MODIFIED: the stub followed by\n"
           "an IPS or a BPS patch, whichever is smaller (BPS where IPS cannot hold the change);\n"
           "--format chooses one. Without --stub the stub is\n  " + where + "\n"
           "The program carries the information text (--txt, UTF-8, UTF-16 or ANSI), the music\n"
           "(--xm, an XM module), the picture (--picture, PNG or BMP, fitted into 320 x 224) and the\n"
           "icon (--icon, an .ico file, or a PNG from which the usual sizes are made). --txt-beside\n"
           "and --xm-beside copy the text and the music beside OUTPUT under its name instead.\n"
           "--ips-only and --bps-only write just the IPS or the BPS patch to OUTPUT. --ips wraps an\n"
           "existing IPS patch made for ORIGINAL into a patch program.\n";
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
        std::string format;
        if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            return Parsed::Help;
        } else if (arg == "--version") {
            return Parsed::Version;
        } else if (arg == "--ips-only") {
            options.ipsOnly = true;
        } else if (arg == "--bps-only") {
            options.bpsOnly = true;
        } else if (arg == "--format") {
            value = &format;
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
                problem = arg + (value == &format ? " needs ips or bps" : " needs a file name");
                return Parsed::Wrong;
            }
            *value = arguments[++i];
        }
        if (value == &format && !parseFormat(format, options.format, problem)) return Parsed::Wrong;
    }
    const bool programOption = !options.stub.empty() || !options.txt.empty() || !options.xm.empty() ||
                               !options.picture.empty() || !options.icon.empty() || !options.txtBeside.empty() ||
                               !options.xmBeside.empty() || !options.ips.empty();
    if (!options.ips.empty() && (options.bpsOnly || options.format == Format::Bps)) {
        problem = "--ips wraps an IPS patch, so --format bps and --bps-only do not apply";
        return Parsed::Wrong;
    }
    if (options.ipsOnly || options.bpsOnly) {
        const std::string only = options.ipsOnly ? "--ips-only" : "--bps-only";
        const Format plain = options.ipsOnly ? Format::Ips : Format::Bps;
        if (options.ipsOnly && options.bpsOnly) {
            problem = "--ips-only and --bps-only exclude each other";
            return Parsed::Wrong;
        }
        if (options.format != Format::Smaller && options.format != plain) {
            problem = only + " and --format " + (plain == Format::Ips ? "bps" : "ips") + " exclude each other";
            return Parsed::Wrong;
        }
        if (programOption) {
            problem = only + " writes no patch program, so --stub, --txt, --xm, --picture, --icon, "
                             "--txt-beside, --xm-beside and --ips do not apply";
            return Parsed::Wrong;
        }
        options.format = plain;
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
