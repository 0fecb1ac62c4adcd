// The pieces that mkselfpatch put into the program's resources (patch/pieces.h), read from the
// program's own image. Portable: the resources come through platform/resource.h. A piece that is
// missing or damaged counts as absent.
#pragma once
#include <optional>

#include "patch/check_data.h"

// The check data the program carries.
std::optional<patch::CheckData> CarriedCheckData();
