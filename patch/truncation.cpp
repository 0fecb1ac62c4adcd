#include "patch/truncation.h"

#include "patch/check_data.h"
#include "patch/record_reader.h"

namespace patch {

std::optional<uint32_t> truncationAfterEnd(const uint8_t* bytes, size_t n) {
    CheckData check;
    if (n == truncationSize ||
        (n > truncationSize && decodeCheckData(bytes + truncationSize, n - truncationSize, check)))
        return decoding::offsetAt(bytes);
    return std::nullopt;
}

}  // namespace patch
