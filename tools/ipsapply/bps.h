// ipsapply's steps for a BPS patch, in a patch program or a plain .bps file: listing its actions
// (number<TAB>first<TAB>last<TAB>Execute, with the target range each writes) and applying it, with
// the options and messages of IPS, the pieces a program carries listed after the check data. The
// patch's header and footer take the place of the check data: the sizes and CRC-32s of the file
// it was made for and of the file it makes. A target that is not the patch's own file is refused
// even with --force, since the patch cannot make its file from another; that file after a copier
// header it lacks is patched with --after-header, the header kept before the result; --backup
// keeps the original under TARGET_backup as the result takes its place.
#pragma once
#include <string>

#include "outcome.h"

namespace ipsapply {

// Lists the actions of the BPS patch in `container` and, with a `target` (not empty), applies it
// to the target. Returns the exit status.
int runBps(const std::string& container, const std::string& target, const Options& options);

}  // namespace ipsapply
