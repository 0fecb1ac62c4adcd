// Applying an IPS patch in memory by the engine's own record walk: the check a made patch must
// pass before it is written (it must turn ORIGINAL into MODIFIED exactly), and the way an existing
// patch tells what it makes of ORIGINAL.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace mkselfpatch {

// `patch` runs from "PATCH" to "EOF". Sets `result` to `original` patched and `records` to the
// number of records. False with a description of the first fault otherwise.
bool applyInMemory(const std::vector<uint8_t>& patch, const std::vector<uint8_t>& original,
                   std::vector<uint8_t>& result, size_t& records, std::string& problem);

// `patch` applied to `original` gives `modified`. False with a description of the first fault.
bool verifyPatch(const std::vector<uint8_t>& patch, const std::vector<uint8_t>& original,
                 const std::vector<uint8_t>& modified, std::string& problem);

}  // namespace mkselfpatch
