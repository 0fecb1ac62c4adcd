#include "patch/texts.h"

#include "platform/path.h"

namespace patch {

// The suffix follows the whole name, extension included: "/d/game.bin" gives "/d/game.bin_backup".
// The four messages below that name a backup spell the suffix out themselves, so a change here has
// to be made there too.
std::string backupPathOf(const std::string& path) { return path + "_backup"; }

const char wrongIpsText[] = "Wrong IPS file!";
const char completedText[] = "Operation completed!";
const char patchWithoutBackupQuestion[] = "Patch the file without a backup copy?";
const char alreadyPatchedText[] = "This file is already patched.";
const char addedHeaderText[] =
    "This file has a 512-byte copier header that the file this patch was made for does not have.";
const char lackingHeaderText[] =
    "This file lacks the 512-byte copier header that the file this patch was made for has.";
const char headerChangedText[] =
    "This file lacks the 512-byte copier header that the file this patch was made for has, and the patch "
    "changes that header: it cannot be applied to this file.";

namespace {

// 2097152 gives "2,097,152".
std::string withSeparators(uint64_t value) {
    std::string digits = std::to_string(value);
    for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

std::string hex8(uint32_t value) {
    std::string text(8, '0');
    for (int i = 7; i >= 0; --i, value >>= 4) text[static_cast<size_t>(i)] = "0123456789ABCDEF"[value & 0xF];
    return text;
}

}  // namespace

std::string notMadeForText(const FileSum& target, const FileSum& original) {
    return "This file is not the one this patch was made for: it is " + withSeparators(target.size) +
           " bytes long, CRC-32 " + hex8(target.crc) + "; the file this patch was made for is " +
           withSeparators(original.size) + " bytes long, CRC-32 " + hex8(original.crc) + ".";
}

std::string patchedAnywayText(const std::string& targetPath, bool backupMade) {
    std::string text = targetPath +
                       " has been patched, but it is not the file this patch makes: it was not the file this "
                       "patch was made for.";
    if (backupMade) text += " The unpatched file is in " + platform::fileNameOf(targetPath) + "_backup.";
    return text;
}

std::string notAsPatchedText(const std::string& targetPath) {
    // Gives the path as passed, whereas the backup messages cut it down to the file name.
    return "After patching, " + targetPath +
           " is not the file this patch makes: its size or CRC-32 differs. The disk may be failing, or "
           "another program may have changed the file.";
}

// "as not been": the system's own text, spelling included.
std::string selfCopyNotCreatedText(const std::string& programPath) {
    return "Backup copy of the file " + platform::fileNameOf(programPath) + "_backup as not been created!";
}

std::string backupCreatedText(const std::string& targetPath) {
    return "Backup copy of the file: " + platform::fileNameOf(targetPath) + "_backup";
}

std::string backupNotCreatedText(const std::string& targetPath) {
    return "Backup copy of the file " + platform::fileNameOf(targetPath) + "_backup has not been created!";
}

std::string replaceBackupQuestion(const std::string& targetPath) {
    const std::string name = platform::fileNameOf(targetPath);
    return name + "_backup already exists and is not a copy of " + name +
           " as it is now (it may be the only unpatched copy). Replace it with a copy of " + name +
           " before patching?";
}

std::string readOnlyQuestion(const std::string& targetPath) {
    return targetPath + " is read-only. Make it writable and patch it?";
}

std::string restoreQuestion(const std::string& targetPath) {
    return "This file is already patched. Restore the unpatched file from " + platform::fileNameOf(targetPath) +
           "_backup?";
}

std::string restoredText(const std::string& targetPath) {
    return "The unpatched file has been restored from " + platform::fileNameOf(targetPath) + "_backup.";
}

std::string temporaryFileRefusal(const std::string& path) {
    return path + " is a temporary file of this patch program: it cannot be patched. Please choose the file to patch.";
}

// Takes the path whole, so the caller decides how much of it is shown.
std::string needsAdministratorText(const std::string& path) {
    return path + " cannot be changed without administrator rights.";
}

}  // namespace patch
