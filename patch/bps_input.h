// The bytes of a BPS patch, read front to back: all of it in memory, or a stretch of an open file
// read 256 KB at a time, so that a patch of any size costs one window of memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "patch/file_error.h"
#include "platform/file.h"

namespace patch {

class BpsInput {
public:
    // The patch in memory; the bytes must outlive the input. Faults name `name`.
    BpsInput(const uint8_t* bytes, size_t size, std::string name);
    // The patch in an open file from position `first` to `end`; errors name `path`. The input
    // moves the file's position as it reads.
    BpsInput(platform::File& file, std::string path, int64_t first, int64_t end);

    uint64_t size() const { return size_; }
    // Patch position of the next byte.
    uint64_t position() const { return base_ + static_cast<uint64_t>(at_ - begin_); }
    const std::string& name() const { return name_; }

    // Goes to patch position `at` (at most size()). False on a file error, with `error` set.
    bool seek(uint64_t at);
    // The next byte; false at the end of the patch or on a file error (`error` says which).
    bool byte(uint8_t& b) {
        if (at_ == end_ && !more()) return false;
        b = *at_++;
        return true;
    }
    // Up to `n` (at least one) of the next bytes, as many as lie together in memory; `n` becomes
    // their count. nullptr at the end of the patch or on a file error (`error` says which).
    const uint8_t* take(uint64_t& n);

    FileError error;

private:
    // Reads the next window. False at the end or on a file error, with `error` set.
    bool more();

    platform::File* file_ = nullptr;
    std::string name_;
    int64_t first_ = 0;
    uint64_t size_ = 0;
    std::unique_ptr<uint8_t[]> window_;
    const uint8_t* begin_;  // patch position base_ is begin_[0]
    const uint8_t* at_;
    const uint8_t* end_;
    uint64_t base_ = 0;
    bool seekPending_ = false;
};

}  // namespace patch
