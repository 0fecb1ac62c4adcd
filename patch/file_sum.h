// Sums files by their size and CRC-32, to tell a target against a patch's check data
// (patch/verdict.h) and to read a patched target back.
#pragma once
#include <cstdint>
#include <string>

#include "patch/check_data.h"
#include "patch/file_error.h"
#include "platform/file.h"

namespace patch {

// Opens `path` for reading into `file` and gives its size.
Status openForSum(const std::string& path, platform::File& file, uint64_t& size);

// Computes the CRC-32 of the `size` bytes from the start of `file`, opened by openForSum and
// named `path` in errors, reading 1 MB at a time. Fails with notEnoughMemoryText when there is no
// memory for the 1 MB.
Status crcOfFile(platform::File& file, const std::string& path, uint64_t size, uint32_t& crc);

// Reads the whole file once for its size and CRC-32, as crcOfFile does.
Status sumFile(const std::string& path, FileSum& sum);

// After patching the file the patch was made for: reads `path` back and sets `asMade` to whether
// it is `made`, the file the patch makes, so that a failing disk or another program writing does
// not go unnoticed.
Status readBack(const std::string& path, const FileSum& made, bool& asMade);

}  // namespace patch
