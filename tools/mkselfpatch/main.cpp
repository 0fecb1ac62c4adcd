// mkselfpatch: makes a patch program from ORIGINAL and MODIFIED in one step; double-clicked, in a
// window (window/).
#include <string>

#include "platform/console.h"
#include "platform/tool_main.h"
#include "tools/mkselfpatch/make.h"
#include "tools/mkselfpatch/options.h"
#include "tools/mkselfpatch/window/double_click.h"
#include "version.h"

int toolMain(const std::vector<std::string>& arguments) {
    if (int exitCode = 0; mkselfpatch::runWindowIfDoubleClicked(arguments, exitCode)) return exitCode;
    mkselfpatch::Options options;
    std::string problem;
    const std::vector<std::string> afterName(arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end());
    switch (mkselfpatch::parseOptions(afterName, options, problem)) {
    case mkselfpatch::Parsed::Help:
        platform::writeOut(mkselfpatch::usage());
        return 0;
    case mkselfpatch::Parsed::Version:
        platform::writeOut("mkselfpatch " SELFPATCH_VERSION "\n" SELFPATCH_NOTICE "\n");
        return 0;
    case mkselfpatch::Parsed::Wrong:
        platform::writeError("mkselfpatch: " + problem + "\n");
        platform::writeError(mkselfpatch::usage());
        return 1;
    case mkselfpatch::Parsed::Run:
        break;
    }
    return mkselfpatch::makeSelfPatch(options);
}
