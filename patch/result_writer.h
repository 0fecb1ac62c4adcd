// Writing the result of a BPS patch front to back into a new file, 1 MB at a time, with its CRC-32
// taken on the way. The last 64 KB written stay in memory after each write, so that the copies of
// recent bytes that runs are made of need no file read; older bytes are read back from the file.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "patch/block_cache.h"
#include "patch/file_error.h"
#include "platform/file.h"

namespace patch {

class ResultWriter {
public:
    // Errors name `path`, which must outlive the writer; the CRC-32 covers the bytes from
    // `crcFrom` on. Without memory for its buffers the first call fails with notEnoughMemoryText.
    ResultWriter(platform::File& file, const std::string& path, uint64_t crcFrom = 0);

    // Space for up to `n` (at least one) bytes at the end of the result; `n` becomes its size.
    // nullptr on a file error, with `error` set. commit() says how many were filled.
    uint8_t* room(uint64_t& n);
    void commit(uint64_t n) { written_ += n; }
    // Appends `n` bytes copied one at a time from result position `from` (below written()), so
    // that a copy may read what it writes itself. False on a file error, with `error` set.
    bool copy(uint64_t from, uint64_t n);
    // Writes out what is held. False on a file error, with `error` set.
    bool finish();

    uint64_t written() const { return written_; }
    // The CRC-32 of the bytes from `crcFrom` on written out so far.
    uint32_t crc() const { return crc_; }

    FileError error;

private:
    bool flush();

    platform::File& file_;
    const std::string& path_;
    std::unique_ptr<uint8_t[]> buffer_;
    BlockCache back_;
    uint64_t bufferStart_ = 0;  // result position of buffer_[0]
    uint64_t flushed_ = 0;      // bytes in the file
    uint64_t written_ = 0;
    uint64_t crcFrom_;
    uint32_t crc_ = 0;
};

}  // namespace patch
