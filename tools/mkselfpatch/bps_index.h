// Keeps the indexes a BPS differ looks up to find where the next stretch of the target already
// stands: in the source, and in the target before it (the positions it has weighed one by one;
// those inside a long match it took whole are left out). Both are keyed by the four bytes at a
// position.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mkselfpatch {

constexpr size_t keySize = 4;

// Returns the key of the position `at` points to.
uint32_t keyAt(const uint8_t* at);

// Holds source positions by key: every `step`-th position, so that the index holds at most about
// 16 million positions (64 MB; plus 16 MB of buckets) whatever the source's size. A match of
// keySize + step - 1 bytes or more always holds an indexed position. In a stretch that repeats
// with a period of 1, 2 or 4 bytes (or of `step`), only its first positions are indexed.
struct SourceIndex {
    uint32_t step = 1;
    uint32_t shift = 32;              // a key's bucket: (key * multiplier) >> shift
    std::vector<uint32_t> starts;     // bucket b: positions[starts[b], starts[b + 1])
    std::vector<uint32_t> positions;  // ascending within each bucket
};

// Indexes the whole source.
SourceIndex buildSourceIndex(const std::vector<uint8_t>& source);

// Marks out indexed positions, ascending.
struct Candidates {
    const uint32_t* begin;
    const uint32_t* end;
};
// Returns the indexed positions whose key falls in the bucket of `key` (other keys share buckets).
Candidates sourceCandidates(const SourceIndex& index, uint32_t key);

// Holds target positions by key, the latest first, within the last `window` positions before the
// one looked up from.
struct TargetIndex {
    static constexpr uint32_t window = 1u << 22;
    std::vector<uint32_t> heads;     // per bucket: the latest position + 1, 0 for none
    std::vector<uint32_t> previous;  // per position modulo the window: the one before it + 1
};

// Makes an empty index for a target of `targetSize` bytes.
TargetIndex makeTargetIndex(size_t targetSize);

// Adds `position`, which has keySize bytes of `target` from it on.
void addTargetPosition(TargetIndex& index, const uint8_t* target, uint32_t position);

// Returns the latest indexed position with the bucket of `key`, plus 1 (0 for none or out of the
// window seen from `from`).
uint32_t latestTargetPosition(const TargetIndex& index, uint32_t key, uint32_t from);

// Returns the position indexed before `position` in its bucket, plus 1 (0 for none or out of the
// window seen from `from`).
uint32_t earlierTargetPosition(const TargetIndex& index, uint32_t position, uint32_t from);

}  // namespace mkselfpatch
