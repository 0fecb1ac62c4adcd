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

Status crcOfFile(platform::File& file, const std::string& path, uint64_t size, uint32_t& crc) {
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[blockSize]);
    if (!block) return failure(noMemory(FileAction::Read, path));
    crc = 0;
    for (uint64_t done = 0; done < size;) {
        const uint64_t left = size - done;
        const int64_t got = file.read(block.get(), left < blockSize ? static_cast<uint32_t>(left) : blockSize);
        if (got < 0) return failure(systemError(FileAction::Read, path));
        // Shorter than its size a moment ago: another program is changing it.
        if (got == 0) return failure({FileAction::Read, path, "The file changed while it was read"});
        crc = crc32(crc, block.get(), static_cast<size_t>(got));
        done += static_cast<uint64_t>(got);
    }
    return {};
}

Status sumFile(const std::string& path, FileSum& sum) {
    platform::File file;
    Status status = openForSum(path, file, sum.size);
    if (status.ok()) status = crcOfFile(file, path, sum.size, sum.crc);
    return status;
}

Status readBack(const std::string& path, const FileSum& made, bool& asMade) {
    FileSum result;
    Status status = sumFile(path, result);
    if (status.ok()) asMade = result == made;
    return status;
}

}  // namespace patch
