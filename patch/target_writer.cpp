#include "patch/target_writer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "patch/ips.h"

namespace patch {

namespace {
// The buffer holds a record of the largest size with room to gather more; gaps up to maxGap are
// read rather than starting a new write, and reads of the target go ahead by at least readChunk.
constexpr uint32_t capacity = 1u << 20;
constexpr uint32_t maxGap = 1u << 14;
constexpr uint32_t readChunk = 1u << 18;
static_assert(capacity >= maxLength, "a record must fit in the buffer");
}  // namespace

TargetWriter::TargetWriter(platform::File& target, const std::string& path)
    : target_(target), path_(path), buffer_(new (std::nothrow) uint8_t[capacity]) {
    held_ = buffer_.get();
}

bool TargetWriter::makeRoom(uint32_t offset, uint32_t length) {
    // Without the buffer nothing is placed, so nothing is written.
    if (!buffer_) {
        error = noMemory(FileAction::Write, path_);
        return false;
    }
    const bool widens = limit_ != 0 && offset >= start_ && offset + length <= limit_ &&
                        offset <= ready_ + maxGap;
    if (widens) return readAhead(offset);
    if (!flush()) return false;
    start_ = ready_ = written_ = offset;
    limit_ = offset + capacity;
    return true;
}

// Reads the target from ready_ on, at least up to `until`.
bool TargetWriter::readAhead(uint32_t until) {
    const uint32_t n = std::min(std::max(until - ready_, readChunk), limit_ - ready_);
    uint8_t* into = held_ + (ready_ - start_);
    if (!target_.seek(ready_)) {
        error = systemError(FileAction::Position, path_);
        return false;
    }
    const int64_t got = target_.read(into, n);
    if (got < 0) {
        error = systemError(FileAction::Read, path_);
        return false;
    }
    // Fewer bytes arrive only at the target's end; beyond it the bytes are zero once written.
    std::memset(into + got, 0, static_cast<size_t>(n - got));
    ready_ += n;
    return true;
}

bool TargetWriter::flush() {
    const bool holding = limit_ != 0;
    limit_ = 0;
    if (!holding || written_ == start_) return true;
    if (!target_.seek(start_)) {
        error = systemError(FileAction::Position, path_);
        return false;
    }
    if (!target_.write(held_, written_ - start_)) {
        error = systemError(FileAction::Write, path_);
        return false;
    }
    return true;
}

}  // namespace patch
