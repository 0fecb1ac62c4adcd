// Telling which file a target is by its size and CRC-32, against a patch's check data, also with a
// copier header that the patch's file lacks, or without the one it has.
#pragma once
#include <string>

#include "patch/check_data.h"
#include "patch/file_error.h"

namespace patch {

// Reads the whole file once for its size and CRC-32, 1 MB at a time. False with the error on a
// failure, notEnoughMemoryText when there is no memory for the 1 MB.
bool sumFile(const std::string& path, FileSum& sum, FileError& error);

enum class Match {
    Original,               // the file the patch was made for
    Modified,               // that file with the patch already applied
    OriginalAfterHeader,    // a 512-byte copier header, then the file the patch was made for
    ModifiedAfterHeader,    // the same, already patched
    OriginalWithoutHeader,  // the file the patch was made for (a headered dump) without its header
    ModifiedWithoutHeader,  // the same, already patched
    OriginalOtherHeader,    // the file the patch was made for (a headered dump) with another header
    ModifiedOtherHeader,    // the same, already patched
    Other,                  // anything else
};

// Which file `path` is, and its size and CRC-32 (for the message about another file). A header's
// own bytes are never compared: copier headers differ from dump to dump. False with the error when
// the file cannot be opened or read (or, as for sumFile, there is no memory to read it).
bool matchFile(const std::string& path, const CheckData& data, Match& match, FileSum& sum, FileError& error);

// Where the records of a patch land in a target that matched with or without a copier header:
// 512 bytes further on, 512 bytes earlier, or as the patch says.
int64_t headerShift(Match match);

// For a headered ORIGINAL (check data with `afterHeader`): the size and CRC-32 of MODIFIED without
// its first 512 bytes, what a target patched without a header, or with another, must hold there.
FileSum afterHeaderOf(const CheckData& data);

// After patching: reads `path` back and compares it (from byte 512 on with `pastHeader`, past a
// copier header that the patch's file lacks) with `made`, the file the patch makes, so that a
// failing disk or another program writing does not go unnoticed. Empty when they agree; otherwise
// the message that says why not (the read error, or notAsPatchedText).
std::string patchedFileProblem(const std::string& path, const FileSum& made, bool pastHeader = false);

}  // namespace patch
