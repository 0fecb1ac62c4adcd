// The running program's own file and the self copy the patch engine reads the patch from.
#pragma once
#include <string>

// Full path of the running program file, as the system reports it for the program's module.
std::string ProgramPath();
// The program's full path followed by "_backup", wherever the program was started from.
std::string SelfCopyPath();
