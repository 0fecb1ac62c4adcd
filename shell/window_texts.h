// The sentences only the window says. Portable.
#pragma once
#include <string>

// Returns "Backup copy of the file NAME_backup as not been created!", for a self copy of the
// program that could be made nowhere.
std::string SelfCopyNotCreatedText(const std::string& programPath);

extern const char PatchWithoutBackupQuestion[];  // "Patch the file without a backup copy?"
