// What mkselfpatch adds to the resources of a patch program, and how the program finds it. All of
// it lies in the program's resources, so that what follows the program image is the patch alone.
// A stub carries the resource `readsResource`, the version of this layout that it reads, as
// decimal text; mkselfpatch writes into no stub that does not read what it writes.
#pragma once
#include <optional>
#include <vector>

#include "patch/check_data.h"
#include "patch/pe_resources.h"

namespace patch {

constexpr char readsResource[] = "PIECES";         // data: the layout version the stub reads
constexpr char piecesVersion[] = "1";
constexpr char checkDataResource[] = "CHECKDATA";  // data: the check data's encoded block
constexpr char textResource[] = "INFOTEXT";        // data: the information text, UTF-8
constexpr char musicResource[] = "MUSIC";          // data: the music, an XM module
constexpr char pictureResource[] = "FORM1_IMAGESHOW1_BRUSH_BMP";  // bitmap: the window's picture
constexpr char iconResource[] = "MAINICON";        // icon group: the program's icon

// The data resource `name` among `resources`, or null.
const Resource* findDataResource(const std::vector<Resource>& resources, const char* name);

// The check data a program carries in its resources, or nothing where there is no valid block.
std::optional<CheckData> carriedCheckData(const std::vector<Resource>& resources);

// Whether `bytes` are a bitmap resource the window can draw: an uncompressed 24-bit image of a
// sensible size with all its rows.
bool isWholeBitmap(const uint8_t* bytes, size_t size);

}  // namespace patch
