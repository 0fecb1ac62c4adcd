#include "shell/self_copy.h"

#include "patch/texts.h"
#include "platform/file.h"
#include "platform/path.h"

namespace {
std::string current;  // empty until MakeSelfCopy: beside the running program
}  // namespace

std::vector<std::string> SelfCopyPlaces(const std::string& program) {
    const std::string beside = patch::backupPathOf(program);
    const std::string folder = platform::temporaryFolder();
    if (folder.empty()) return {beside};
    return {beside, folder + platform::fileNameOf(beside)};
}

bool MakeSelfCopy(const std::string& program) {
    const std::vector<std::string> places = SelfCopyPlaces(program);
    current = places[0];
    if (platform::copyFile(program.c_str(), places[0].c_str())) return true;
    // Only a refusal of the folder: a self copy that another program holds open, say, is no
    // reason to look elsewhere.
    if (!platform::refusedWriting(platform::lastError())) return false;
    if (places.size() < 2 || !platform::copyFile(program.c_str(), places[1].c_str())) return false;
    current = places[1];
    return true;
}

std::string SelfCopyPath() { return current.empty() ? patch::backupPathOf(platform::programPath()) : current; }
