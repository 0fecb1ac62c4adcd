// The pieces mkselfpatch puts into a patch program's resources (patch/pieces.h names them).
#pragma once
#include <cstdint>
#include <vector>

#include "patch/check_data.h"
#include "patch/pe_resources.h"

namespace mkselfpatch {

// A data resource (type 10) of that name.
patch::Resource dataPiece(const char* name, std::vector<uint8_t> bytes);

// The check data's block as its data resource.
patch::Resource checkDataPiece(const patch::CheckData& check);

}  // namespace mkselfpatch
