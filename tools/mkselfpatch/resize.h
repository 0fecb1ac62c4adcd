// Scaling an image to another size: each output pixel is the average of the source area it
// covers when shrinking, and interpolated between its two nearest source pixels when growing,
// with colours weighted by their alpha so that transparent pixels lend them no colour.
#pragma once
#include "tools/mkselfpatch/image_file.h"

namespace mkselfpatch {

// The image scaled to width x height (both at least 1); the image itself at its own size.
RgbaImage resizedImage(const RgbaImage& image, int width, int height);

}  // namespace mkselfpatch
