#include "patch/target_writer.h"

#include <algorithm>
#include <cstring>

namespace patch {

namespace {
// The buffer holds a record of the largest size with room to gather more; gaps up to maxGap are
// read rather than starting a new write, and reads of the target go ahead by at least readChunk.
constexpr int64_t capacity = 1 << 17;
constexpr int64_t maxGap = 1 << 14;
constexpr int64_t readChunk = 1 << 16;
}  // namespace

TargetWriter::TargetWriter(platform::File& target, const std::string& path)
    : target_(target), path_(path), buffer_(capacity) {}

bool TargetWriter::reserve(uint32_t offset, uint32_t length, uint8_t** space) {
    bool fits = active_ && offset >= start_ && offset + int64_t{length} <= start_ + capacity &&
                offset <= valid_ + maxGap;
    if (!fits) {
        if (!flush()) return false;
        active_ = true;
        start_ = valid_ = written_ = offset;
    } else if (offset > valid_ && !readAhead(offset)) {
        return false;
    }
    reserved_ = offset;
    *space = buffer_.data() + (offset - start_);
    return true;
}

void TargetWriter::commit(uint32_t length) {
    valid_ = std::max(valid_, reserved_ + length);
    written_ = std::max(written_, reserved_ + length);
}

bool TargetWriter::readAhead(int64_t until) {
    int64_t n = std::min(std::max(until - valid_, readChunk), start_ + capacity - valid_);
    uint8_t* into = buffer_.data() + (valid_ - start_);
    if (!target_.seek(valid_)) {
        error = systemError(FileAction::Position, path_);
        return false;
    }
    int64_t got = target_.read(into, static_cast<uint32_t>(n));
    if (got < 0) {
        error = systemError(FileAction::Read, path_);
        return false;
    }
    // Fewer bytes arrive only at the target's end; beyond it the bytes are zero once written.
    std::memset(into + got, 0, static_cast<size_t>(n - got));
    valid_ += n;
    return true;
}

bool TargetWriter::flush() {
    bool wasActive = active_;
    active_ = false;
    if (!wasActive || written_ == start_) return true;
    if (!target_.seek(start_)) {
        error = systemError(FileAction::Position, path_);
        return false;
    }
    if (!target_.write(buffer_.data(), static_cast<uint32_t>(written_ - start_))) {
        error = systemError(FileAction::Write, path_);
        return false;
    }
    return true;
}

}  // namespace patch
