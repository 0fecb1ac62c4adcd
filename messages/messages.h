// The sentences that the window, ipsapply and mkselfpatch share. Each front end adds its own
// sentences around them; the file errors themselves are worded by patch::errorMessage.
#pragma once
#include <cstdint>
#include <string>

#include "patch/check_data.h"

namespace messages {

extern const char wrongIpsText[];   // "Wrong IPS file!"
extern const char completedText[];  // "Operation completed!"

// The verdicts on the target by the patch's check data.
extern const char alreadyPatchedText[];  // "This file is already patched."
// Returns "This file is not the one this patch was made for: it is N bytes long, CRC-32
// XXXXXXXX; the file this patch was made for is M bytes long, CRC-32 YYYYYYYY.", the sizes with
// thousands separators.
std::string notMadeForText(const patch::FileSum& target, const patch::FileSum& original);
// The file the patch was made for, with a copier header that it lacks or without the one it has.
extern const char addedHeaderText[];
extern const char lackingHeaderText[];
// Without the header, the patch would change it: it cannot be applied.
extern const char headerChangedText[];
// Returns the sentence on a patched target whose size or CRC-32 is not MODIFIED's.
std::string notAsPatchedText(const std::string& targetPath);
// Returns the sentence on a target patched although it was not the file this patch was made for,
// and now not the file this patch makes; with `backupMade`, where the unpatched copy is.
std::string patchedAnywayText(const std::string& targetPath, bool backupMade);
// Returns "The unpatched file has been restored from NAME_backup.", once a patch is undone.
std::string restoredText(const std::string& targetPath);
// Returns the refusal of a file of the temporary form (patch/replacement.h) as the target.
std::string temporaryFileRefusal(const std::string& path);

// Returns "Backup copy of the file: NAME_backup".
std::string backupCreatedText(const std::string& targetPath);
// Returns "Backup copy of the file NAME_backup has not been created!".
std::string backupNotCreatedText(const std::string& targetPath);

// Returns "PATH cannot be changed without administrator rights.", for after the system refused
// PATH for want of them; the window and the tools go on with how to get them.
std::string needsAdministratorText(const std::string& path);
// Returns "Run TOOL again in a console started as administrator", how a tool gets those rights.
std::string runAsAdministratorText(const std::string& tool);

}  // namespace messages
