#include "patch/bps_input.h"

#include <new>
#include <utility>

namespace patch {

namespace {
constexpr uint32_t windowSize = uint32_t{1} << 18;
}  // namespace

BpsInput::BpsInput(const uint8_t* bytes, size_t size, std::string name)
    : name_(std::move(name)), size_(size), begin_(bytes), at_(bytes), end_(bytes + size) {}

BpsInput::BpsInput(platform::File& file, std::string path, int64_t first, int64_t end)
    : file_(&file), name_(std::move(path)), first_(first), size_(static_cast<uint64_t>(end - first)),
      window_(new (std::nothrow) uint8_t[windowSize]), begin_(window_.get()), at_(begin_), end_(begin_),
      seekPending_(true) {}

bool BpsInput::seek(uint64_t at) {
    if (file_ == nullptr) {
        at_ = begin_ + at;
        return true;
    }
    if (at >= base_ && at <= base_ + static_cast<uint64_t>(end_ - begin_)) {
        at_ = begin_ + (at - base_);
        return true;
    }
    base_ = at;
    at_ = end_ = begin_;
    seekPending_ = true;
    return true;
}

bool BpsInput::more() {
    if (file_ == nullptr || position() >= size_) {
        error = {FileAction::Read, name_, "The BPS patch ends too early"};
        return false;
    }
    if (!window_) {
        error = noMemory(FileAction::Read, name_);
        return false;
    }
    base_ = position();
    if (seekPending_) {
        if (!file_->seek(first_ + static_cast<int64_t>(base_))) {
            error = systemError(FileAction::Position, name_);
            return false;
        }
        seekPending_ = false;
    }
    const uint64_t left = size_ - base_;
    const uint32_t want = left < windowSize ? static_cast<uint32_t>(left) : windowSize;
    const int64_t got = file_->read(window_.get(), want);
    if (got < 0) {
        error = systemError(FileAction::Read, name_);
        return false;
    }
    if (got == 0) {
        error = {FileAction::Read, name_, "The file ends in the middle of the patch"};
        return false;
    }
    at_ = begin_;
    end_ = begin_ + got;
    return true;
}

const uint8_t* BpsInput::take(uint64_t& n) {
    if (at_ == end_ && !more()) return nullptr;
    const uint64_t held = static_cast<uint64_t>(end_ - at_);
    if (n > held) n = held;
    const uint8_t* bytes = at_;
    at_ += n;
    return bytes;
}

}  // namespace patch
