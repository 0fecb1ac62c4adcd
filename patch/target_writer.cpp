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
    const uint32_t end = offset + length;
    const bool widens = span_ != 0 && offset >= start_ && end - start_ <= capacity &&
                        offset - start_ <= span_ + maxGap;
    if (!widens) {
        if (!flush()) return false;
        start_ = written_ = offset;
    }
    return readAhead(end);
}

// Reads the target on from the end of the stretch, at least up to `until`.
bool TargetWriter::readAhead(uint32_t until) {
    const uint32_t ready = start_ + span_;
    const uint32_t n = std::min(std::max(until - ready, readChunk), capacity - span_);
    uint8_t* into = held_ + span_;
    if (!target_.seek(ready)) {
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
    span_ += n;
    return true;
}

bool TargetWriter::flush() {
    const bool holding = span_ != 0;
    span_ = 0;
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
