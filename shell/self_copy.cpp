#include "shell/self_copy.h"

#include "patch/backup_path.h"
#include "platform/file.h"
#include "platform/path.h"

namespace {
std::string current;  // empty until MakeSelfCopy: beside the running program
}  // namespace

SelfCopyPlaces SelfCopyPlacesOf(const std::string& program) {
    SelfCopyPlaces places;
    places.beside = patch::backupPathOf(program);
    const std::string folder = platform::temporaryFolder();
    if (!folder.empty()) places.temporary = folder + platform::fileNameOf(places.beside);
    return places;
}

bool MakeSelfCopy(const std::string& program) {
    const SelfCopyPlaces places = SelfCopyPlacesOf(program);
    current = places.beside;
    if (platform::copyFile(program.c_str(), places.beside.c_str())) return true;
    // Only a refusal of the folder: a self copy that another program holds open, say, is no
    // reason to look elsewhere.
    if (!platform::refusedWriting(platform::lastError())) return false;
    if (places.temporary.empty() || !platform::copyFile(program.c_str(), places.temporary.c_str())) return false;
    current = places.temporary;
    return true;
}

std::string SelfCopyPath() { return current.empty() ? patch::backupPathOf(platform::programPath()) : current; }
