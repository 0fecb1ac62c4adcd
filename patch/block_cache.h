// Reading a file anywhere through a few blocks kept in memory, for the bytes a BPS patch copies
// from the source (read in any order) and from the part of the result already written out. The
// block read longest ago makes room for the next, so reading front to back costs one file read per
// block, and copies that jump between a few places read each place once.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "patch/file_error.h"
#include "platform/file.h"

namespace patch {

class BlockCache {
public:
    // Errors name `path`, which must outlive the cache. Without memory for its blocks the first
    // read fails with notEnoughMemoryText.
    BlockCache(platform::File& file, const std::string& path, uint32_t blocks);

    // Copies the n bytes at file position `at` to `to`; they must lie below `end`, up to where the
    // file holds bytes that do not change. False on a file error, with `error` set.
    bool read(uint64_t at, uint8_t* to, uint64_t n, uint64_t end);

    FileError error;

private:
    struct Block {
        uint64_t start = 0;
        uint32_t held = 0;  // bytes from `start` in memory; 0 while unused
        uint64_t used = 0;  // when it was last read from
    };
    // The block holding position `at`, read in where needed; nullptr on a file error.
    const Block* load(uint64_t at, uint64_t end, const uint8_t*& bytes);

    platform::File& file_;
    const std::string& path_;
    uint32_t count_;
    std::unique_ptr<uint8_t[]> memory_;
    std::unique_ptr<Block[]> blocks_;
    uint64_t clock_ = 0;
};

}  // namespace patch
