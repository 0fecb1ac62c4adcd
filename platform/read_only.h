// A file marked read-only: the attribute on Windows, no write permission for its owner on POSIX.
#pragma once

namespace platform {

// Returns whether `path` is an existing file marked read-only.
bool isReadOnly(const char* path);
// Clears the mark. Returns false when the system refuses (see lastError()).
bool makeWritable(const char* path);

}  // namespace platform
