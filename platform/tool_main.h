// The entry of a command-line tool. The platform's own entry (wmain on Windows, main on POSIX)
// converts the arguments to UTF-8 once and calls toolMain, which each tool defines. Tools link the
// library tool_main for it (platform/CMakeLists.txt).
#pragma once
#include <string>
#include <vector>

// Runs the tool with its arguments, the program's name first. Returns the process's exit code.
int toolMain(const std::vector<std::string>& arguments);
