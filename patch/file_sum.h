// Telling which file a target is by its size and CRC-32, against a patch's check data. The CRC is
// read only when the size already matches, so any other file costs one size query.
#pragma once
#include <string>

#include "patch/check_data.h"
#include "patch/file_error.h"

namespace patch {

// Reads the whole file once for its size and CRC-32, 1 MB at a time. False with the error on a
// failure, notEnoughMemoryText when there is no memory for the 1 MB.
bool sumFile(const std::string& path, FileSum& sum, FileError& error);

enum class Match {
    Original,  // the file the patch was made for
    Modified,  // that file with the patch already applied
    Other,     // anything else
};

// Which file `path` is, and its size (for the message about another file). False with the error
// when the file cannot be opened or read (or, as for sumFile, there is no memory to read it).
bool matchFile(const std::string& path, const CheckData& data, Match& match, uint64_t& size, FileError& error);

// After patching the file the patch was made for: reads `path` back and compares it with `made`,
// the file the patch makes, so that a failing disk or another program writing does not go
// unnoticed. Empty when they agree; otherwise the message that says why not (the read error, or
// notAsPatchedText).
std::string patchedFileProblem(const std::string& path, const FileSum& made);

}  // namespace patch
