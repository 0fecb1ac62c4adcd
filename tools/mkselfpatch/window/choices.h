// What the window's fields hold, and the command line they stand for: the window makes a patch
// program by running the command line's own steps on it.
#pragma once
#include <string>
#include <vector>

namespace mkselfpatch {

// UTF-8 file names; empty where nothing was chosen.
struct Choices {
    std::string original;
    std::string modified;
    std::string txt;
    std::string xm;
    std::string picture;
    std::string icon;
    std::string output;
};

// The arguments after the program's name: the options of the optional files that were chosen,
// then "--" and the files, so that a name beginning with '-' stays a name. A file that was not
// chosen is left out, and parseOptions says what is missing.
std::vector<std::string> commandLineOf(const Choices& choices);

}  // namespace mkselfpatch
