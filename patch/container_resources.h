// The resources of a container file (a patch program), read from the file itself: ipsapply and
// the tools look at a program they do not run.
#pragma once
#include <string>
#include <vector>

#include "patch/pe_resources.h"

namespace patch {

// Reads the resources of the program image at the start of the file at `path`. False when there
// are none to be had: no such file, not a PE32 image (a plain patch file, say), a resource
// section larger than any patch program carries, or a damaged one.
bool readContainerResources(const std::string& path, std::vector<Resource>& found);

}  // namespace patch
