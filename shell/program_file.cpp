#include "shell/program_file.h"

#include "platform/file_identity.h"
#include "platform/path.h"

std::string BaseName(const std::string& programPath) {
    return platform::withoutExtension(platform::fileNameOf(programPath));
}

std::string OwnFileRefusal(const std::string& target, const std::string& program, const SelfCopyPlaces& selfCopies) {
    if (platform::sameFile(target.c_str(), program.c_str()))
        return target + " is this patch program itself: it cannot be patched. Please choose the file to patch.";
    const auto isCopy = [&](const std::string& copy) {
        return !copy.empty() && platform::sameFile(target.c_str(), copy.c_str());
    };
    if (isCopy(selfCopies.beside) || isCopy(selfCopies.temporary) || isCopy(selfCopies.held))
        return target + " is the copy of this patch program that the patch is read from: it cannot be patched. "
                        "Please choose the file to patch.";
    return {};
}
