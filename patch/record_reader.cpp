#include "patch/record_reader.h"

#include <cstring>
#include <new>
#include <utility>

namespace patch {

namespace {
// Many records per file read, and always room for one whole record beside the part of one that
// is moved to the front; small enough to stay in the processor's cache between the read and the
// walk.
constexpr size_t windowSize = size_t{1} << 18;
static_assert(windowSize >= 2 * longestRecord, "a record must fit in the window");
}  // namespace

RecordReader::RecordReader(const uint8_t* bytes, size_t size)
    : begin_(bytes), at_(bytes), end_(bytes + size), exhausted_(true) {}

RecordReader::RecordReader(platform::File& file, std::string path, int64_t first)
    : file_(&file), path_(std::move(path)), first_(first), window_(new (std::nothrow) uint8_t[windowSize]),
      begin_(window_.get()), at_(begin_), end_(begin_), exhausted_(false), seekPending_(true) {}

Status RecordReader::more() {
    if (exhausted_) return failure({FileAction::Read, path_, "The file ends in the middle of the patch"});
    // Without its window the reader reads nothing: the walk fails at once.
    if (!window_) return failure(noMemory(FileAction::Read, path_));
    if (seekPending_) {
        if (!file_->seek(first_)) return failure(systemError(FileAction::Position, path_));
        seekPending_ = false;
    }
    uint8_t* window = window_.get();
    const size_t kept = static_cast<size_t>(end_ - at_);
    if (at_ != window) {
        std::memmove(window, at_, kept);
        base_ += static_cast<uint64_t>(at_ - window);
        at_ = window;
        end_ = window + kept;
    }
    const int64_t got = file_->read(window + kept, static_cast<uint32_t>(windowSize - kept));
    if (got < 0) return failure(systemError(FileAction::Read, path_));
    if (got == 0) exhausted_ = true;
    end_ += got;
    return {};
}

void RecordReader::rewind() {
    if (base_ == 0) {
        at_ = begin_;
        return;
    }
    base_ = 0;
    at_ = end_ = begin_;
    exhausted_ = false;
    seekPending_ = true;
}

}  // namespace patch
