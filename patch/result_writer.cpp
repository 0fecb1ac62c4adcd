#include "patch/result_writer.h"

#include <cstring>
#include <new>

#include "patch/crc32.h"

namespace patch {

namespace {
constexpr uint32_t bufferSize = uint32_t{1} << 20;
constexpr uint32_t keptSize = uint32_t{1} << 16;
}  // namespace

ResultWriter::ResultWriter(platform::File& file, const std::string& path, uint64_t crcFrom)
    : file_(file), path_(path), buffer_(new (std::nothrow) uint8_t[bufferSize]), back_(file, path, 2),
      crcFrom_(crcFrom) {}

bool ResultWriter::flush() {
    const uint64_t held = written_ - flushed_;
    if (held == 0) return true;
    const uint8_t* bytes = buffer_.get() + (flushed_ - bufferStart_);
    // Reading back may have moved the file's position.
    if (!file_.seek(static_cast<int64_t>(flushed_))) {
        error = systemError(FileAction::Position, path_);
        return false;
    }
    if (!file_.write(bytes, static_cast<uint32_t>(held))) {
        error = systemError(FileAction::Write, path_);
        return false;
    }
    if (written_ > crcFrom_) {
        const uint64_t skipped = flushed_ < crcFrom_ ? crcFrom_ - flushed_ : 0;
        crc_ = crc32(crc_, bytes + skipped, static_cast<size_t>(held - skipped));
    }
    flushed_ = written_;
    return true;
}

uint8_t* ResultWriter::room(uint64_t& n) {
    if (!buffer_) {
        error = noMemory(FileAction::Write, path_);
        return nullptr;
    }
    uint64_t used = written_ - bufferStart_;
    if (used == bufferSize) {
        if (!flush()) return nullptr;
        std::memmove(buffer_.get(), buffer_.get() + bufferSize - keptSize, keptSize);
        bufferStart_ = written_ - keptSize;
        used = keptSize;
    }
    if (n > bufferSize - used) n = bufferSize - used;
    return buffer_.get() + used;
}

bool ResultWriter::copy(uint64_t from, uint64_t n) {
    while (n > 0) {
        uint64_t part = n;
        uint8_t* to = room(part);
        if (to == nullptr) return false;
        if (from >= bufferStart_) {
            const uint8_t* bytes = buffer_.get() + (from - bufferStart_);
            if (written_ - from >= part) {
                std::memcpy(to, bytes, static_cast<size_t>(part));
            } else {
                for (uint64_t i = 0; i < part; ++i) to[i] = bytes[i];
            }
        } else {
            if (part > bufferStart_ - from) part = bufferStart_ - from;
            if (!back_.read(from, to, part, flushed_)) {
                error = back_.error;
                return false;
            }
        }
        commit(part);
        from += part;
        n -= part;
    }
    return true;
}

bool ResultWriter::finish() { return buffer_ ? flush() : true; }

}  // namespace patch
