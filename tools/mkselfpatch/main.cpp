// mkselfpatch: makes a patch program from ORIGINAL and MODIFIED in one step.
#include <cstdio>
#include <string>

#include "tools/mkselfpatch/make.h"
#include "tools/mkselfpatch/options.h"

int main(int argc, char** argv) {
    mkselfpatch::Options options;
    std::string problem;
    switch (mkselfpatch::parseOptions(argc, argv, options, problem)) {
    case mkselfpatch::Parsed::Help:
        std::fputs(mkselfpatch::usage, stdout);
        return 0;
    case mkselfpatch::Parsed::Wrong:
        std::fputs(("mkselfpatch: " + problem + "\n").c_str(), stderr);
        std::fputs(mkselfpatch::usage, stderr);
        return 1;
    case mkselfpatch::Parsed::Run:
        break;
    }
    return mkselfpatch::makeSelfPatch(options);
}
