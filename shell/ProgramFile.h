// The self copy the patch engine reads the patch from.
#pragma once
#include <string>

// The program's full path followed by "_backup", wherever the program was started from.
std::string SelfCopyPath();
