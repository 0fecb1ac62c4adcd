#include "tools/mkselfpatch/window/double_click.h"

namespace mkselfpatch {

// No Explorer here: the tool is always on the command line.
bool runWindowIfDoubleClicked(const std::vector<std::string>&, int&) { return false; }

}  // namespace mkselfpatch
