// mkselfpatch for people who double-click it: a console program that Explorer starts gets a
// console of its own, which the program leaves for its window. Started from a console, or with
// arguments, it stays a command-line tool: its output goes to that console and the shell waits
// for its exit code.
#pragma once
#include <string>
#include <vector>

namespace mkselfpatch {

// Windows: with no arguments but the program's name and no other process on its console, leaves
// the console, runs the window until it is closed and returns true with the exit code in
// `exitCode`. Otherwise (and on POSIX) false, and nothing happens.
bool runWindowIfDoubleClicked(const std::vector<std::string>& arguments, int& exitCode);

}  // namespace mkselfpatch
