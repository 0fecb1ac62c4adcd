// The sentences that the window, ipsapply and mkselfpatch share. Each front end adds its own
// sentences around them; the file errors themselves are worded by patch::errorMessage.
#pragma once
#include <cstdint>
#include <string>

namespace messages {

extern const char wrongIpsText[];   // "Wrong IPS file!"
extern const char completedText[];  // "Operation completed!"

// The verdicts on the target by the patch's check data.
extern const char alreadyPatchedText[];  // "This file is already patched."
extern const char notMadeForText[];      // "This file is not the one this patch was made for."
// Returns the line on the sizes that follows notMadeForText.
std::string sizesText(uint64_t targetSize, uint64_t originalSize);
// Returns the sentence on a patched target whose size or CRC-32 is not MODIFIED's.
std::string notAsPatchedText(const std::string& targetPath);

// Returns "Backup copy of the file: NAME_backup".
std::string backupCreatedText(const std::string& targetPath);
// Returns "Backup copy of the file NAME_backup has not been created!".
std::string backupNotCreatedText(const std::string& targetPath);
// Returns "Replace the existing backup copy NAME_backup?".
std::string replaceBackupQuestion(const std::string& targetPath);

// Returns "PATH cannot be changed without administrator rights.", for after the system refused
// PATH for want of them; the window and the tools go on with how to get them.
std::string needsAdministratorText(const std::string& path);
// Returns "Run TOOL again in a console started as administrator", how a tool gets those rights.
std::string runAsAdministratorText(const std::string& tool);

}  // namespace messages
