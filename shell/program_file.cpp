/*
 * Takes the base name from the path's text alone, but tells the program's own files by identity.
 */
#include "shell/program_file.h"

#include "platform/file_identity.h"
#include "platform/path.h"

std::string BaseName(const std::string& programPath) {
    // The folder goes first, so a dot in its name cannot pass for the extension's.
    return platform::withoutExtension(platform::fileNameOf(programPath));
}

std::string OwnFileRefusal(const std::string& target, const std::string& program, const SelfCopyPlaces& selfCopies) {
    if (platform::sameFile(target.c_str(), program.c_str()))
        return target + " is this patch program itself: it cannot be patched. Please choose the file to patch.";
    // The temporary place is empty when the system names no such folder, and is then not compared.
    if (platform::sameFile(target.c_str(), selfCopies.beside.c_str()) ||
        (!selfCopies.temporary.empty() && platform::sameFile(target.c_str(), selfCopies.temporary.c_str())))
        return target + " is the copy of this patch program that the patch is read from: it cannot be patched. "
                        "Please choose the file to patch.";
    return {};
}
