#include "patch/block_cache.h"

#include <cstring>
#include <new>

namespace patch {

namespace {
constexpr uint32_t blockSize = uint32_t{1} << 17;
}  // namespace

BlockCache::BlockCache(platform::File& file, const std::string& path, uint32_t blocks)
    : file_(file), path_(path), count_(blocks), memory_(new (std::nothrow) uint8_t[size_t{blocks} * blockSize]),
      blocks_(new (std::nothrow) Block[blocks]) {}

const BlockCache::Block* BlockCache::load(uint64_t at, uint64_t end, const uint8_t*& bytes) {
    const uint64_t start = at - at % blockSize;
    Block* oldest = &blocks_[0];
    for (uint32_t i = 0; i < count_; ++i) {
        Block& b = blocks_[i];
        if (b.held > 0 && b.start == start && at < b.start + b.held) {
            b.used = ++clock_;
            bytes = memory_.get() + size_t{i} * blockSize;
            return &b;
        }
        if (b.used < oldest->used) oldest = &b;
    }
    const size_t index = static_cast<size_t>(oldest - blocks_.get());
    uint8_t* memory = memory_.get() + index * blockSize;
    const uint64_t left = end - start;
    const uint32_t want = left < blockSize ? static_cast<uint32_t>(left) : blockSize;
    oldest->held = 0;
    if (!file_.seek(static_cast<int64_t>(start))) {
        error = systemError(FileAction::Position, path_);
        return nullptr;
    }
    const int64_t got = file_.read(memory, want);
    if (got < 0) {
        error = systemError(FileAction::Read, path_);
        return nullptr;
    }
    if (static_cast<uint64_t>(got) <= at - start) {
        error = {FileAction::Read, path_, "The file is shorter than it was"};
        return nullptr;
    }
    oldest->start = start;
    oldest->held = static_cast<uint32_t>(got);
    oldest->used = ++clock_;
    bytes = memory;
    return oldest;
}

bool BlockCache::read(uint64_t at, uint8_t* to, uint64_t n, uint64_t end) {
    if (!memory_ || !blocks_) {
        error = noMemory(FileAction::Read, path_);
        return false;
    }
    while (n > 0) {
        const uint8_t* bytes;
        const Block* block = load(at, end, bytes);
        if (block == nullptr) return false;
        const uint64_t offset = at - block->start;
        uint64_t part = block->held - offset;
        if (part > n) part = n;
        std::memcpy(to, bytes + offset, static_cast<size_t>(part));
        to += part;
        at += part;
        n -= part;
    }
    return true;
}

}  // namespace patch
