#include "tools/mkselfpatch/bps_index.h"

#include <algorithm>
#include <cstring>

namespace mkselfpatch {

namespace {

constexpr uint32_t multiplier = 2654435761u;
constexpr size_t maxPositions = size_t{1} << 24;
constexpr uint32_t targetBucketBits = 20;

// Returns the bucket of a key among 2^(32 - shift).
uint32_t bucket(uint32_t key, uint32_t shift) { return shift >= 32 ? 0 : (key * multiplier) >> shift; }

// Tells whether the key at `p` is worth indexing: not one that merely repeats the one a period
// before.
bool indexed(const uint8_t* source, size_t p, uint32_t step) {
    const uint32_t key = keyAt(source + p);
    return !((p >= step && keyAt(source + p - step) == key) || (p >= 4 && keyAt(source + p - 4) == key));
}

}  // namespace

uint32_t keyAt(const uint8_t* at) {
    uint32_t key;
    std::memcpy(&key, at, sizeof key);
    return key;
}

SourceIndex buildSourceIndex(const std::vector<uint8_t>& source) {
    SourceIndex index;
    if (source.size() < keySize) return index;
    const size_t last = source.size() - keySize;  // the last position with a whole key
    while ((last / index.step) + 1 > maxPositions) index.step *= 2;
    // About four positions a bucket.
    uint32_t bits = 1;
    while (bits < 30 && (size_t{1} << (bits + 2)) < last / index.step + 1) ++bits;
    index.shift = 32 - bits;
    const uint8_t* data = source.data();

    index.starts.assign((size_t{1} << bits) + 1, 0);
    size_t count = 0;
    for (size_t p = 0; p <= last; p += index.step)
        if (indexed(data, p, index.step)) {
            ++index.starts[bucket(keyAt(data + p), index.shift) + 1];
            ++count;
        }
    for (size_t b = 1; b < index.starts.size(); ++b) index.starts[b] += index.starts[b - 1];
    index.positions.resize(count);
    std::vector<uint32_t>& next = index.starts;  // filled from each bucket's start, then restored
    for (size_t p = 0; p <= last; p += index.step)
        if (indexed(data, p, index.step))
            index.positions[next[bucket(keyAt(data + p), index.shift)]++] = static_cast<uint32_t>(p);
    // Each start has moved on to the next bucket's start.
    for (size_t b = next.size() - 1; b > 0; --b) next[b] = next[b - 1];
    next[0] = 0;
    return index;
}

Candidates sourceCandidates(const SourceIndex& index, uint32_t key) {
    if (index.positions.empty()) return {nullptr, nullptr};
    const uint32_t b = bucket(key, index.shift);
    const uint32_t* base = index.positions.data();
    return {base + index.starts[b], base + index.starts[b + 1]};
}

TargetIndex makeTargetIndex(size_t targetSize) {
    TargetIndex index;
    index.heads.assign(size_t{1} << targetBucketBits, 0);
    index.previous.assign(std::min<size_t>(TargetIndex::window, targetSize), 0);
    return index;
}

void addTargetPosition(TargetIndex& index, const uint8_t* target, uint32_t position) {
    uint32_t& head = index.heads[bucket(keyAt(target + position), 32 - targetBucketBits)];
    index.previous[position % TargetIndex::window] = head;
    head = position + 1;
}

namespace {
// Returns the entry (a position plus 1) if it lies within the window seen from `from`, else 0.
uint32_t withinWindow(uint32_t entry, uint32_t from) {
    return entry != 0 && from - (entry - 1) <= TargetIndex::window ? entry : 0;
}
}  // namespace

uint32_t latestTargetPosition(const TargetIndex& index, uint32_t key, uint32_t from) {
    return withinWindow(index.heads[bucket(key, 32 - targetBucketBits)], from);
}

uint32_t earlierTargetPosition(const TargetIndex& index, uint32_t position, uint32_t from) {
    return withinWindow(index.previous[position % TargetIndex::window], from);
}

}  // namespace mkselfpatch
