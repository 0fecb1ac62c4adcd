#include "patch/check_data.h"

#include <cstring>

#include "patch/crc32.h"
#include "platform/hex.h"

namespace patch {
namespace {

constexpr char tag[] = "SPCHECK";
constexpr size_t tagSize = sizeof tag - 1;
constexpr size_t versionSize = 2;
constexpr size_t checksumDigits = 8;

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

bool getCrc(const uint8_t*& p, uint32_t& crc) {
    uint64_t value;
    if (!getHex(p, 8, value)) return false;
    crc = static_cast<uint32_t>(value);
    return true;
}

bool getSum(const uint8_t*& p, FileSum& sum) { return getHex(p, 16, sum.size) && getCrc(p, sum.crc); }

}  // namespace

std::string encodeCheckData(const CheckData& data) {
    std::string out;
    out.reserve(headeredCheckDataSize);
    out += tag;
    out += data.afterHeader ? "02" : "01";
    out += platform::hexText(data.original.size, 16);
    out += platform::hexText(data.original.crc, 8);
    out += platform::hexText(data.modified.size, 16);
    out += platform::hexText(data.modified.crc, 8);
    if (data.afterHeader) {
        out += platform::hexText(data.afterHeader->original, 8);
        out += platform::hexText(data.afterHeader->modified, 8);
    }
    out += platform::hexText(crc32(0, reinterpret_cast<const uint8_t*>(out.data()), out.size()), checksumDigits);
    return out;
}

bool decodeCheckData(const uint8_t* bytes, size_t n, CheckData& data) {
    if (n < checkDataSize || std::memcmp(bytes, tag, tagSize) != 0) return false;
    const uint8_t* version = bytes + tagSize;
    const bool headered = version[0] == '0' && version[1] == '2';
    if (!headered && !(version[0] == '0' && version[1] == '1')) return false;
    const size_t size = headered ? headeredCheckDataSize : checkDataSize;
    if (n < size) return false;
    const uint8_t* p = version + versionSize;
    CheckData read;
    if (!getSum(p, read.original) || !getSum(p, read.modified)) return false;
    if (headered) {
        AfterHeader after;
        if (!getCrc(p, after.original) || !getCrc(p, after.modified)) return false;
        read.afterHeader = after;
    }
    uint64_t checksum;
    if (!getHex(p, checksumDigits, checksum) || crc32(0, bytes, size - checksumDigits) != checksum) return false;
    data = read;
    return true;
}

}  // namespace patch
