// What already lies where "Patch!" puts the target backup (the target's full path + "_backup"):
// such a file is most likely the user's only copy of the original from an earlier run, so it is
// replaced only when that loses nothing or the user says so.
#pragma once
#include <string>

namespace patch {

enum class ExistingBackup {
    None,       // no file of that name (a folder of that name is none: copying onto it fails)
    Same,       // a file with the target's very content
    Different,  // a file whose content differs, or that cannot be compared with the target
};

ExistingBackup existingBackup(const std::string& targetPath);

}  // namespace patch
