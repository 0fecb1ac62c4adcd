// Names that come from the running program's own file.
#pragma once
#include <string>

#include "shell/self_copy.h"

// Returns the program file's name without its folder and its last extension: it names the optional
// BaseName.txt and BaseName.xm files and is the window's caption. "C:\games\patch.exe" gives
// "patch", "my.game.fix.exe" "my.game.fix", "patch" "patch".
std::string BaseName(const std::string& programPath);

// Which of the program's own files a target is: patching the program file, the self copy held
// now or a file under the first name of a self copy in either folder (most likely another
// instance's) would destroy a patch.
enum class OwnFile { None, Program, SelfCopy };

// Tells whether `target` is one of the program's own files. Files are compared by identity, so
// another spelling, a short name or a hard link of either counts too.
OwnFile OwnFileOf(const std::string& target, const std::string& program, const SelfCopyPlaces& selfCopies);

// Returns the message that refuses `target` as the file to patch, for `own` other than None.
std::string OwnFileRefusal(const std::string& target, OwnFile own);
