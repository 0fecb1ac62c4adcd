// Putting a finished file in another's place in one step, so that neither is ever half written:
// ReplaceFileW on Windows (the replaced file keeps its attributes and security), rename on POSIX.
#pragma once

namespace platform {

// Moves `replacement` to the name `replaced`, which must exist. Returns false, with both files left
// as they were, when the system refuses (another program holds `replaced` open without sharing it
// for deletion, say); see lastError().
bool replaceFile(const char* replaced, const char* replacement);

}  // namespace platform
