// The command line: mkselfpatch [--stub S] [--txt T] [--xm X] [--picture P] [--icon I]
// [--txt-beside T] [--xm-beside X] [--format ips|bps] [--ips-only | --bps-only] ORIGINAL MODIFIED
// OUTPUT, or with --ips PATCH.ips ORIGINAL OUTPUT, wrapping an existing IPS patch.
#pragma once
#include <string>
#include <vector>

namespace mkselfpatch {

// The patch format: the smaller of the two unless one is asked for.
enum class Format { Smaller, Ips, Bps };

struct Options {
    std::string stub;  // empty: the default stub
    std::string txt;      // carried in the program
    std::string xm;       // carried in the program
    std::string picture;  // carried in the program
    std::string icon;     // carried in the program
    std::string txtBeside;  // copied beside the program
    std::string xmBeside;   // copied beside the program
    Format format = Format::Smaller;
    bool ipsOnly = false;  // a plain patch instead of a program; either sets `format` too
    bool bpsOnly = false;
    std::string ips;  // an existing IPS patch to wrap; then there is no MODIFIED
    std::string original;
    std::string modified;
    std::string output;
};

enum class Parsed { Run, Help, Version, Wrong };

// Parses the arguments after the program's name, UTF-8. Options may stand anywhere; "--" ends them.
// On Wrong, `problem` says what is wrong.
Parsed parseOptions(const std::vector<std::string>& arguments, Options& options, std::string& problem);

// The tool's help: its command line, and the stub it uses when --stub is not given.
std::string usage();

}  // namespace mkselfpatch
