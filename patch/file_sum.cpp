#include "patch/file_sum.h"

#include <memory>
#include <new>

#include "patch/crc32.h"
#include "platform/file.h"

namespace patch {
namespace {

constexpr uint32_t blockSize = 1u << 20;

}  // namespace

// Shared as the engine shares the target, so that whatever lets the engine open the target lets
// it be read here too.
Status openForSum(const std::string& path, platform::File& file, uint64_t& size) {
    if (!file.open(path.c_str(), platform::File::Mode::ReadFullyShared))
        return failure(systemError(FileAction::Open, path));
    const int64_t n = file.size();
    if (n < 0) return failure(systemError(FileAction::Read, path));
    size = static_cast<uint64_t>(n);
    return {};
}

Status crcOfFile(platform::File& file, const std::string& path, uint64_t size, uint32_t& crc, uint32_t* afterHeader) {
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[blockSize]);
    if (!block) return failure(noMemory(FileAction::Read, path));
    crc = 0;
    if (afterHeader) *afterHeader = 0;
    for (uint64_t done = 0; done < size;) {
        const uint64_t left = size - done;
        const int64_t got = file.read(block.get(), left < blockSize ? static_cast<uint32_t>(left) : blockSize);
        if (got < 0) return failure(systemError(FileAction::Read, path));
        // Shorter than its size a moment ago: another program is changing it.
        if (got == 0) return failure({FileAction::Read, path, "The file changed while it was read"});
        const size_t n = static_cast<size_t>(got);
        crc = crc32(crc, block.get(), n);
        if (afterHeader && done + n > copierHeaderSize) {
            const size_t from = done >= copierHeaderSize ? 0 : static_cast<size_t>(copierHeaderSize - done);
            *afterHeader = crc32(*afterHeader, block.get() + from, n - from);
        }
        done += n;
    }
    return {};
}

Status sumFile(const std::string& path, FileSum& sum) {
    platform::File file;
    Status status = openForSum(path, file, sum.size);
    if (status.ok()) status = crcOfFile(file, path, sum.size, sum.crc);
    return status;
}

Status readBack(const std::string& path, const FileSum& made, bool& asMade, bool pastHeader) {
    platform::File file;
    FileSum result;
    Status status = openForSum(path, file, result.size);
    if (!status.ok()) return status;
    const uint64_t skip = pastHeader ? copierHeaderSize : 0;
    if (result.size != made.size + skip) {
        asMade = false;
        return {};
    }
    uint32_t afterHeader = 0;
    status = crcOfFile(file, path, result.size, result.crc, pastHeader ? &afterHeader : nullptr);
    if (status.ok()) asMade = (pastHeader ? afterHeader : result.crc) == made.crc;
    return status;
}

}  // namespace patch
