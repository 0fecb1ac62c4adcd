#include "patch/file_sum.h"

#include <memory>
#include <new>

#include "patch/crc32.h"
#include "patch/texts.h"
#include "platform/file.h"

namespace patch {
namespace {

constexpr uint32_t blockSize = 1u << 20;

// Shared as the engine shares the target, so that whatever lets the engine open the target lets
// it be read here too.
bool openForReading(const std::string& path, platform::File& file, FileError& error) {
    if (file.open(path.c_str(), platform::File::Mode::ReadFullyShared)) return true;
    error = systemError(FileAction::Open, path);
    return false;
}

bool sizeOf(platform::File& file, const std::string& path, uint64_t& size, FileError& error) {
    const int64_t n = file.size();
    if (n < 0) {
        error = systemError(FileAction::Read, path);
        return false;
    }
    size = static_cast<uint64_t>(n);
    return true;
}

// The CRC of the `size` bytes from the start of an open file.
bool crcOf(platform::File& file, const std::string& path, uint64_t size, uint32_t& crc, FileError& error) {
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[blockSize]);
    if (!block) {
        error = noMemory(FileAction::Read, path);
        return false;
    }
    crc = 0;
    for (uint64_t done = 0; done < size;) {
        const uint64_t left = size - done;
        const int64_t got = file.read(block.get(), left < blockSize ? static_cast<uint32_t>(left) : blockSize);
        if (got < 0) {
            error = systemError(FileAction::Read, path);
            return false;
        }
        if (got == 0) {
            // Shorter than its size a moment ago: another program is changing it.
            error = {FileAction::Read, path, "The file changed while it was read"};
            return false;
        }
        crc = crc32(crc, block.get(), static_cast<size_t>(got));
        done += static_cast<uint64_t>(got);
    }
    return true;
}

}  // namespace

bool sumFile(const std::string& path, FileSum& sum, FileError& error) {
    platform::File file;
    return openForReading(path, file, error) && sizeOf(file, path, sum.size, error) &&
           crcOf(file, path, sum.size, sum.crc, error);
}

bool matchFile(const std::string& path, const CheckData& data, Match& match, uint64_t& size, FileError& error) {
    platform::File file;
    FileSum sum;
    if (!openForReading(path, file, error) || !sizeOf(file, path, sum.size, error)) return false;
    size = sum.size;
    match = Match::Other;
    if (sum.size != data.original.size && sum.size != data.modified.size) return true;
    if (!crcOf(file, path, sum.size, sum.crc, error)) return false;
    // ORIGINAL first: a patch that changes nothing would otherwise call the right file patched.
    if (sum == data.original) match = Match::Original;
    else if (sum == data.modified) match = Match::Modified;
    return true;
}

std::string patchedFileProblem(const std::string& path, const FileSum& made) {
    FileSum result;
    FileError error;
    if (!sumFile(path, result, error)) return errorMessage(error);
    return result == made ? std::string() : notAsPatchedText(path);
}

}  // namespace patch
