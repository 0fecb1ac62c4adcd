// Names that come from the running program's own file.
#pragma once
#include <string>

// The program file's name without its folder and its last extension: it names the optional
// BaseName.txt and BaseName.xm files and is the window's caption. "C:\games\patch.exe" gives
// "patch", "my.game.fix.exe" "my.game.fix", "patch" "patch".
std::string BaseName(const std::string& programPath);
