// Names that come from the running program's own file.
#pragma once
#include <string>

#include "shell/self_copy.h"

// The program file's name without its folder and its last extension: it names the optional
// BaseName.txt and BaseName.xm files and is the window's caption. "C:\games\patch.exe" gives
// "patch", "my.game.fix.exe" "my.game.fix", "patch" "patch".
std::string BaseName(const std::string& programPath);

// The message that refuses target as the file to patch when it is the program file, the self copy
// held now or a file under the first name of a self copy in either folder (most likely another
// instance's): patching any of them would destroy a patch. Files are compared by identity, so another spelling, a short name or a
// hard link of either is refused too. Empty for any other file.
std::string OwnFileRefusal(const std::string& target, const std::string& program, const SelfCopyPlaces& selfCopies);
