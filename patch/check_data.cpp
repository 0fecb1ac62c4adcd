#include "patch/check_data.h"

#include <cstring>

#include "patch/crc32.h"
#include "platform/hex.h"

namespace patch {
namespace {

constexpr char tag[] = "SPCHECK";
// Without the terminating zero: 7 characters.
constexpr size_t tagSize = sizeof tag - 1;
constexpr char version[] = "01";
constexpr size_t versionSize = sizeof version - 1;
constexpr size_t checksumAt = checkDataSize - 8;

// Reads `digits` upper-case hexadecimal digits; false on any other character.
bool getHex(const uint8_t*& p, int digits, uint64_t& value) {
    value = 0;
    for (int i = 0; i < digits; ++i, ++p) {
        int digit;
        if (*p >= '0' && *p <= '9') digit = *p - '0';
        else if (*p >= 'A' && *p <= 'F') digit = *p - 'A' + 10;
        else return false;
        value = value << 4 | static_cast<uint64_t>(digit);
    }
    return true;
}

bool getSum(const uint8_t*& p, FileSum& sum) {
    uint64_t crc;
    if (!getHex(p, 16, sum.size) || !getHex(p, 8, crc)) return false;
    // Eight digits are 32 bits, so nothing is lost.
    sum.crc = static_cast<uint32_t>(crc);
    return true;
}

}  // namespace

std::string encodeCheckData(const CheckData& data) {
    std::string out;
    out.reserve(checkDataSize);
    out += tag;
    out += version;
    out += platform::hexText(data.original.size, 16);
    out += platform::hexText(data.original.crc, 8);
    out += platform::hexText(data.modified.size, 16);
    out += platform::hexText(data.modified.crc, 8);
    out += platform::hexText(crc32(0, reinterpret_cast<const uint8_t*>(out.data()), out.size()), 8);
    return out;
}

bool decodeCheckData(const uint8_t* bytes, size_t n, CheckData& data) {
    // Bytes beyond checkDataSize are ignored.
    if (n < checkDataSize) return false;
    if (std::memcmp(bytes, tag, tagSize) != 0 || std::memcmp(bytes + tagSize, version, versionSize) != 0)
        return false;
    const uint8_t* p = bytes + tagSize + versionSize;
    // Filled first and copied out last, so a failure leaves the caller's data unchanged.
    CheckData read;
    uint64_t checksum;
    if (!getSum(p, read.original) || !getSum(p, read.modified) || !getHex(p, 8, checksum)) return false;
    if (crc32(0, bytes, checksumAt) != checksum) return false;
    data = read;
    return true;
}

}  // namespace patch
