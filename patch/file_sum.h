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

// False with the error when the file cannot be opened or read (or, as for sumFile, there is no
// memory to read it).
bool matchFile(const std::string& path, const CheckData& data, Match& match, FileError& error);

}  // namespace patch
