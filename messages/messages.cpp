#include "messages/messages.h"

#include "patch/backup_path.h"
#include "platform/hex.h"
#include "platform/path.h"

namespace messages {
namespace {

// Returns the backup's file name without its folder, as the messages name it.
std::string backupNameOf(const std::string& targetPath) {
    return platform::fileNameOf(patch::backupPathOf(targetPath));
}

// Returns the number with thousands separators: 2097152 gives "2,097,152".
std::string withSeparators(uint64_t value) {
    std::string digits = std::to_string(value);
    for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

}  // namespace

const char wrongIpsText[] = "Wrong IPS file!";
const char completedText[] = "Operation completed!";
const char alreadyPatchedText[] = "This file is already patched.";
const char addedHeaderText[] =
    "This file has a 512-byte copier header that the file this patch was made for does not have.";
const char lackingHeaderText[] =
    "This file lacks the 512-byte copier header that the file this patch was made for has.";
const char headerChangedText[] =
    "This file lacks the 512-byte copier header that the file this patch was made for has, and the patch "
    "changes that header: it cannot be applied to this file.";

std::string notMadeForText(const patch::FileSum& target, const patch::FileSum& original) {
    return "This file is not the one this patch was made for: it is " + withSeparators(target.size) +
           " bytes long, CRC-32 " + platform::hexText(target.crc, 8) + "; the file this patch was made for is " +
           withSeparators(original.size) + " bytes long, CRC-32 " + platform::hexText(original.crc, 8) + ".";
}

std::string notAsPatchedText(const std::string& targetPath) {
    return "After patching, " + targetPath +
           " is not the file this patch makes: its size or CRC-32 differs. The disk may be failing, or "
           "another program may have changed the file.";
}

std::string patchedAnywayText(const std::string& targetPath, bool backupMade) {
    std::string text = targetPath +
                       " has been patched, but it is not the file this patch makes: it was not the file this "
                       "patch was made for.";
    if (backupMade) text += " The unpatched file is in " + backupNameOf(targetPath) + ".";
    return text;
}

std::string restoredText(const std::string& targetPath) {
    return "The unpatched file has been restored from " + backupNameOf(targetPath) + ".";
}

std::string temporaryFileRefusal(const std::string& path) {
    return path + " is a temporary file of this patch program: it cannot be patched. Please choose the file to patch.";
}

std::string backupCreatedText(const std::string& targetPath) {
    return "Backup copy of the file: " + backupNameOf(targetPath);
}

std::string backupNotCreatedText(const std::string& targetPath) {
    return "Backup copy of the file " + backupNameOf(targetPath) + " has not been created!";
}

std::string needsAdministratorText(const std::string& path) {
    return path + " cannot be changed without administrator rights.";
}

std::string runAsAdministratorText(const std::string& tool) {
    return "Run " + tool + " again in a console started as administrator";
}

}  // namespace messages
