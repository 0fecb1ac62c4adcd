// Putting a finished file in another's place in one step, so that neither is ever half written:
// ReplaceFileW on Windows (the replaced file keeps its attributes and security), rename on POSIX
// (the replaced file's permission bits go over to the replacement).
#pragma once

namespace platform {

// Moves `replacement` to the name `replaced`, which must exist; with a `backup` path, the replaced
// file is kept under that name (replacing a file there) instead of being deleted. Returns false,
// with `replaced` left as it was, when the system refuses (another program holds `replaced` open
// without sharing it for deletion, say); see lastError().
bool replaceFile(const char* replaced, const char* replacement, const char* backup = nullptr);

}  // namespace platform
