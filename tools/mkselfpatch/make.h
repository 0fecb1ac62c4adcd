// Makes the patch program: reads the inputs, encodes and checks the patch, writes the outputs.
#pragma once
#include "tools/mkselfpatch/options.h"

namespace mkselfpatch {

// Does the whole job, reporting on stdout and stderr. The process exit code: 0 on success, 1 on
// any error, in which case OUTPUT has not been touched.
int makeSelfPatch(const Options& options);

}  // namespace mkselfpatch
