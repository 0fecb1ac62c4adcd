#include "patch/file_sum.h"

#include <memory>
#include <new>

#include "patch/crc32.h"
#include "patch/texts.h"
#include "platform/file.h"

namespace patch {
namespace {

constexpr uint32_t blockSize = 1u << 20;

bool openForReading(const std::string& path, platform::File& file, FileError& error) {
    if (file.open(path.c_str(), platform::File::Mode::ReadShared)) return true;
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

// The CRC of the `size` bytes from the start of an open file, and where `afterHeader` is given,
// the CRC of those from byte 512 on, in the same pass.
bool crcOf(platform::File& file, const std::string& path, uint64_t size, uint32_t& crc, FileError& error,
           uint32_t* afterHeader = nullptr) {
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[blockSize]);
    if (!block) {
        error = noMemory(FileAction::Read, path);
        return false;
    }
    crc = 0;
    if (afterHeader) *afterHeader = 0;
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
        const size_t n = static_cast<size_t>(got);
        crc = crc32(crc, block.get(), n);
        if (afterHeader && done + n > copierHeaderSize) {
            const size_t from = done >= copierHeaderSize ? 0 : static_cast<size_t>(copierHeaderSize - done);
            *afterHeader = crc32(*afterHeader, block.get() + from, n - from);
        }
        done += n;
    }
    return true;
}

}  // namespace

bool sumFile(const std::string& path, FileSum& sum, FileError& error) {
    platform::File file;
    return openForReading(path, file, error) && sizeOf(file, path, sum.size, error) &&
           crcOf(file, path, sum.size, sum.crc, error);
}

bool matchFile(const std::string& path, const CheckData& data, Match& match, FileSum& sum, FileError& error) {
    platform::File file;
    if (!openForReading(path, file, error) || !sizeOf(file, path, sum.size, error)) return false;
    const FileSum& original = data.original;
    const FileSum& modified = data.modified;
    const uint64_t header = copierHeaderSize;
    const std::optional<AfterHeader>& dump = data.afterHeader;
    const bool withHeader = sum.size == original.size + header || sum.size == modified.size + header ||
                            (dump && (sum.size == original.size || sum.size == modified.size));
    uint32_t afterHeader = 0;
    if (!crcOf(file, path, sum.size, sum.crc, error, withHeader ? &afterHeader : nullptr)) return false;
    // ORIGINAL first: a patch that changes nothing would otherwise call the right file patched.
    if (sum == original) match = Match::Original;
    else if (sum == modified) match = Match::Modified;
    else if (withHeader && sum.size == original.size + header && afterHeader == original.crc)
        match = Match::OriginalAfterHeader;
    else if (withHeader && sum.size == modified.size + header && afterHeader == modified.crc)
        match = Match::ModifiedAfterHeader;
    else if (dump && sum.size == original.size && afterHeader == dump->original)
        match = Match::OriginalOtherHeader;
    else if (dump && sum.size == modified.size && afterHeader == dump->modified)
        match = Match::ModifiedOtherHeader;
    else if (dump && sum.size + header == original.size && sum.crc == dump->original)
        match = Match::OriginalWithoutHeader;
    else if (dump && sum.size + header == modified.size && sum.crc == dump->modified)
        match = Match::ModifiedWithoutHeader;
    else match = Match::Other;
    return true;
}

int64_t headerShift(Match match) {
    switch (match) {
    case Match::OriginalAfterHeader:
    case Match::ModifiedAfterHeader: return static_cast<int64_t>(copierHeaderSize);
    case Match::OriginalWithoutHeader:
    case Match::ModifiedWithoutHeader: return -static_cast<int64_t>(copierHeaderSize);
    default: return 0;
    }
}

FileSum afterHeaderOf(const CheckData& data) {
    const uint64_t size = data.modified.size;
    return {size > copierHeaderSize ? size - copierHeaderSize : 0, data.afterHeader ? data.afterHeader->modified : 0};
}

std::string patchedFileProblem(const std::string& path, const FileSum& made, bool pastHeader) {
    platform::File file;
    FileError error;
    uint64_t size = 0;
    if (!openForReading(path, file, error) || !sizeOf(file, path, size, error)) return errorMessage(error);
    if (size != made.size + (pastHeader ? copierHeaderSize : 0)) return notAsPatchedText(path);
    uint32_t whole = 0, afterHeader = 0;
    if (!crcOf(file, path, size, whole, error, pastHeader ? &afterHeader : nullptr)) return errorMessage(error);
    return (pastHeader ? afterHeader : whole) == made.crc ? std::string() : notAsPatchedText(path);
}

}  // namespace patch
