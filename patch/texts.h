// Paths and messages that the window and ipsapply share.
#pragma once
#include <cstdint>
#include <string>

#include "patch/check_data.h"

namespace patch {

// A file's backup beside it: the full path + "_backup". The self copy of the program is the
// program's backup path; the target backup is the target's.
std::string backupPathOf(const std::string& path);

extern const char wrongIpsText[];       // "Wrong IPS file!"
extern const char completedText[];      // "Operation completed!"

// Telling the target by the patch's check data.
extern const char alreadyPatchedText[];  // "This file is already patched."
// "This file is not the one this patch was made for: it is N bytes long, CRC-32 XXXXXXXX; the file
// this patch was made for is M bytes long, CRC-32 YYYYYYYY." Sizes with thousands separators.
std::string notMadeForText(const FileSum& target, const FileSum& original);
// The file the patch was made for, with a copier header that it lacks or without the one it has.
extern const char addedHeaderText[];
extern const char lackingHeaderText[];
// Without the header, the patch would change it: it cannot be applied.
extern const char headerChangedText[];
// A target patched although it was not the file this patch was made for, and now not the file
// this patch makes; `backupMade`: the unpatched copy is in NAME_backup.
std::string patchedAnywayText(const std::string& targetPath, bool backupMade);
// A patched target whose size or CRC-32 is not MODIFIED's.
std::string notAsPatchedText(const std::string& targetPath);

// "Backup copy of the file NAME_backup as not been created!" (the self copy of the program)
std::string selfCopyNotCreatedText(const std::string& programPath);
// "Backup copy of the file: NAME_backup"
std::string backupCreatedText(const std::string& targetPath);
// "Backup copy of the file NAME_backup has not been created!"
std::string backupNotCreatedText(const std::string& targetPath);
// Asked before an existing NAME_backup that differs from the target is replaced: Yes replaces it
// and patches, No keeps it and patches, Cancel patches nothing.
std::string replaceBackupQuestion(const std::string& targetPath);
extern const char patchWithoutBackupQuestion[];  // "Patch the file without a backup copy?"

// "PATH is read-only. Make it writable and patch it?"
std::string readOnlyQuestion(const std::string& targetPath);

// Undoing a patch: the question for a patched target whose NAME_backup is the unpatched file, and
// what the window and ipsapply say once it is back.
std::string restoreQuestion(const std::string& targetPath);
std::string restoredText(const std::string& targetPath);

// A file of the temporary form (patch/replacement.h) chosen as the target.
std::string temporaryFileRefusal(const std::string& path);

// "PATH cannot be changed without administrator rights.", after the system refused PATH for want
// of them; the window and the tools go on with how to get them.
std::string needsAdministratorText(const std::string& path);

}  // namespace patch
