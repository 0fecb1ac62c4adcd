// The sentences only the window says. Portable.
#pragma once
#include <string>

// Returns "Backup copy of the file NAME_backup as not been created!", for a self copy of the
// program that could be made nowhere.
std::string SelfCopyNotCreatedText(const std::string& programPath);

extern const char PatchWithoutBackupQuestion[];  // "Patch the file without a backup copy?"

// Returns the question before an existing NAME_backup that differs from the target is replaced:
// Yes replaces it and patches, No keeps it and patches, Cancel patches nothing.
std::string ReplaceBackupQuestion(const std::string& targetPath);
// Returns "PATH is read-only. Make it writable and patch it?".
std::string ReadOnlyQuestion(const std::string& targetPath);
// Returns "This file is already patched. Restore the unpatched file from NAME_backup?".
std::string RestoreQuestion(const std::string& targetPath);
