// The pieces that mkselfpatch put into the program's resources (patch/pieces.h), read from the
// program's own image, and the files beside the program that take precedence over them.
// Portable: resources come through platform/resource.h. A piece that is missing or damaged counts
// as absent.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "patch/check_data.h"

// The check data the program carries.
std::optional<patch::CheckData> CarriedCheckData();

// The information text the program carries, as the memo shows it (CR LF line ends), when it is
// valid UTF-8 of at most `limit` bytes.
std::optional<std::string> CarriedText(size_t limit);

// Whether the program's picture (its bitmap resource `name`) is there and whole.
bool CarriedPictureIsWhole(const char* name);

// The file `name` beside the program: in the start directory (the current one, by its relative
// name) or else in the program's own folder. Empty when neither is a file.
std::string BesideFile(const std::string& programPath, const std::string& name);
