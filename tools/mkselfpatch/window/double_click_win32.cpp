#include "tools/mkselfpatch/window/double_click.h"

#include "platform/console.h"
#include "tools/mkselfpatch/window/maker_window.h"

namespace mkselfpatch {

bool runWindowIfDoubleClicked(const std::vector<std::string>& arguments, int& exitCode) {
    if (arguments.size() > 1 || !platform::leaveConsoleIfAlone()) return false;
    exitCode = runMakerWindow();
    return true;
}

}  // namespace mkselfpatch
