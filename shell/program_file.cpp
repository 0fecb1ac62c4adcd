#include "shell/program_file.h"

#include "platform/file_identity.h"
#include "platform/path.h"

std::string BaseName(const std::string& programPath) {
    // The folder goes first, so a dot in its name cannot pass for the extension's.
    return platform::withoutExtension(platform::fileNameOf(programPath));
}

OwnFile OwnFileOf(const std::string& target, const std::string& program, const SelfCopyPlaces& selfCopies) {
    if (platform::sameFile(target.c_str(), program.c_str())) return OwnFile::Program;
    const auto isCopy = [&](const std::string& copy) {
        return !copy.empty() && platform::sameFile(target.c_str(), copy.c_str());
    };
    if (isCopy(selfCopies.beside) || isCopy(selfCopies.temporary) || isCopy(selfCopies.held)) return OwnFile::SelfCopy;
    return OwnFile::None;
}

std::string OwnFileRefusal(const std::string& target, OwnFile own) {
    const char* what = own == OwnFile::Program ? " is this patch program itself"
                                               : " is the copy of this patch program that the patch is read from";
    return target + what + ": it cannot be patched. Please choose the file to patch.";
}
