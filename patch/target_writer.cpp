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
    window_ = buffer_.get();
}

Status TargetWriter::makeRoom(uint32_t offset, uint32_t length) {
    // Without the buffer nothing is placed, so nothing is written.
    if (!buffer_) return failure(noMemory(FileAction::Write, path_));
    const bool widens = windowEnd_ != 0 && offset >= windowStart_ && offset + length <= windowEnd_ &&
                        offset <= filledEnd_ + maxGap;
    if (widens) return readAhead(offset);
    Status status = flush();
    if (!status.ok()) return status;
    windowStart_ = filledEnd_ = placedEnd_ = offset;
    windowEnd_ = offset + capacity;
    return {};
}

// Reads the target from filledEnd_ on, at least up to `until`.
Status TargetWriter::readAhead(uint32_t until) {
    const uint32_t n = std::min(std::max(until - filledEnd_, readChunk), windowEnd_ - filledEnd_);
    uint8_t* into = window_ + (filledEnd_ - windowStart_);
    if (!target_.seek(filledEnd_)) return failure(systemError(FileAction::Position, path_));
    const int64_t got = target_.read(into, n);
    if (got < 0) return failure(systemError(FileAction::Read, path_));
    // Fewer bytes arrive only at the target's end; beyond it the bytes are zero once written.
    std::memset(into + got, 0, static_cast<size_t>(n - got));
    filledEnd_ += n;
    return {};
}

Status TargetWriter::flush() {
    const bool holding = windowEnd_ != 0;
    windowEnd_ = 0;
    if (!holding || placedEnd_ == windowStart_) return {};
    if (!target_.seek(windowStart_)) return failure(systemError(FileAction::Position, path_));
    if (!target_.write(window_, placedEnd_ - windowStart_)) return failure(systemError(FileAction::Write, path_));
    return {};
}

}  // namespace patch
