#include "tools/mkselfpatch/options.h"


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

const char usage[] =
    "usage: mkselfpatch [--stub selfpatch.exe] [--txt INFO.txt] [--xm MUSIC.xm]\n"
    "                   [--format ips|bps] [--ips-only | --bps-only] ORIGINAL MODIFIED OUTPUT\n"
    "Writes OUTPUT, a patch program that turns ORIGINAL into MODIFIED: the stub (by default\n"
    "selfpatch.exe beside this tool) followed by an IPS or a BPS patch, whichever is smaller\n"
    "(BPS where IPS cannot hold the change); --format chooses one. --txt and --xm copy the\n"
    "information text and the music beside OUTPUT under its name. --ips-only and --bps-only\n"
    "write just the IPS or the BPS patch to OUTPUT.\n";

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
    if (files.size() != 3) {
        problem = "expected ORIGINAL, MODIFIED and OUTPUT";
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
        if (!options.stub.empty() || !options.txt.empty() || !options.xm.empty()) {
            problem = only + " writes no patch program, so --stub, --txt and --xm do not apply";
            return Parsed::Wrong;
        }
        options.format = plain;
    }
    options.original = files[0];
    options.modified = files[1];
    options.output = files[2];
    return Parsed::Run;
}

}  // namespace mkselfpatch
