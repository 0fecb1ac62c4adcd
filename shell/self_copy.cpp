#include "shell/self_copy.h"

#include "patch/texts.h"
#include "platform/file.h"
#include "platform/path.h"

namespace {
std::string current;  // empty until MakeSelfCopy: beside the running program
}  // namespace

bool MakeSelfCopy(const std::string& program) {
    const std::string beside = patch::backupPathOf(program);
    current = beside;
    if (platform::copyFile(program.c_str(), beside.c_str())) return true;
    // Only a refusal of the folder: a self copy that another program holds open, say, is no
    // reason to look elsewhere.
    if (!platform::refusedWriting(platform::lastError())) return false;
    const std::string folder = platform::temporaryFolder();
    const std::string elsewhere = folder + platform::fileNameOf(beside);
    if (folder.empty() || !platform::copyFile(program.c_str(), elsewhere.c_str())) return false;
    current = elsewhere;
    return true;
}

std::string SelfCopyPath() { return current.empty() ? patch::backupPathOf(platform::programPath()) : current; }
