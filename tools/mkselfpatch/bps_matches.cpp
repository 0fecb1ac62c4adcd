#include "tools/mkselfpatch/bps_matches.h"

#include <algorithm>
#include <cstring>

namespace mkselfpatch {

namespace {

// The most index entries looked at for one position, in the source and in the target.
constexpr int sourceTries = 16;
constexpr int targetTries = 16;

uint64_t word(const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Counts how many bytes from a and b on are equal, at most `limit`.
uint32_t forward(const uint8_t* a, const uint8_t* b, uint32_t limit) {
    uint32_t n = 0;
    while (n + 8 <= limit) {
        const uint64_t x = word(a + n) ^ word(b + n);
        if (x != 0) return n + static_cast<uint32_t>(__builtin_ctzll(x) >> 3);
        n += 8;
    }
    while (n < limit && a[n] == b[n]) ++n;
    return n;
}

// Counts how many bytes before a and b are equal, at most `limit`.
uint32_t backward(const uint8_t* a, const uint8_t* b, uint32_t limit) {
    uint32_t n = 0;
    while (n < limit && a[-1 - static_cast<ptrdiff_t>(n)] == b[-1 - static_cast<ptrdiff_t>(n)]) ++n;
    return n;
}

}  // namespace

void advance(CopyState& state, CopyKind kind, uint32_t at, uint32_t from, uint32_t length) {
    if (kind == CopyKind::SourceCopy) {
        state.sourceCursor = uint64_t{from} + length;
        const int64_t shift = int64_t{from} - at;
        if (shift != state.shifts[0]) {
            state.shifts[1] = state.shifts[0];
            state.shifts[0] = shift;
        }
    } else if (kind == CopyKind::TargetCopy) {
        state.targetCursor = uint64_t{from} + length;
    }
}

MatchFinder::MatchFinder(const std::vector<uint8_t>& source, const std::vector<uint8_t>& target)
    : source_(source.data()), sourceSize_(static_cast<uint32_t>(source.size())), target_(target.data()),
      targetSize_(static_cast<uint32_t>(target.size())), sourceIndex_(buildSourceIndex(source)),
      targetIndex_(makeTargetIndex(target.size())) {}

void MatchFinder::index(uint32_t position) {
    if (position + keySize <= targetSize_ && position >= indexedUpTo_) {
        addTargetPosition(targetIndex_, target_, position);
        indexedUpTo_ = position + 1;
    }
}

// Adds the match from `from` if it has at least one byte, keeping the longest first.
void MatchFinder::add(CopyKind kind, uint32_t at, uint32_t from, uint32_t backLimit,
                      std::vector<Candidate>& found) const {
    const bool fromSource = kind != CopyKind::TargetCopy;
    const uint8_t* base = fromSource ? source_ : target_;
    const uint32_t available = fromSource ? sourceSize_ - from : targetSize_ - from;
    const uint32_t length = forward(base + from, target_ + at, std::min(available, targetSize_ - at));
    if (length == 0) return;
    const uint32_t back = backward(base + from, target_ + at, std::min(backLimit, from));
    found.push_back({kind, from, length, back});
    if (found.size() > 1 && length > found.front().length) std::swap(found.front(), found.back());
}

void MatchFinder::find(uint32_t at, const CopyState& state, uint32_t backLimit, uint32_t longEnough,
                       std::vector<Candidate>& found) const {
    found.clear();
    if (at < sourceSize_) add(CopyKind::SourceRead, at, at, backLimit, found);
    if (state.sourceCursor < sourceSize_ && state.sourceCursor != at)
        add(CopyKind::SourceCopy, at, static_cast<uint32_t>(state.sourceCursor), backLimit, found);
    for (int64_t shift : state.shifts) {
        const int64_t from = int64_t{at} + shift;
        if (shift != 0 && from >= 0 && from < sourceSize_ && static_cast<uint64_t>(from) != state.sourceCursor)
            add(CopyKind::SourceCopy, at, static_cast<uint32_t>(from), backLimit, found);
    }
    if (state.targetCursor < at)
        add(CopyKind::TargetCopy, at, static_cast<uint32_t>(state.targetCursor), backLimit, found);
    if ((!found.empty() && found.front().length >= longEnough) || at + keySize > targetSize_) return;

    const uint32_t key = keyAt(target_ + at);
    lookInSource(at, key, state, backLimit, found);
    int tries = targetTries;
    for (uint32_t entry = latestTargetPosition(targetIndex_, key, at); entry != 0 && tries-- > 0;
         entry = earlierTargetPosition(targetIndex_, entry - 1, at)) {
        const uint32_t from = entry - 1;
        if (from < at && keyAt(target_ + from) == key) add(CopyKind::TargetCopy, at, from, backLimit, found);
    }
}

// Looks at the source positions with the key at `at`, the ones nearest to where the last move put
// the data first: moved data tends to move together.
void MatchFinder::lookInSource(uint32_t at, uint32_t key, const CopyState& state, uint32_t backLimit,
                               std::vector<Candidate>& found) const {
    const Candidates c = sourceCandidates(sourceIndex_, key);
    if (c.begin == c.end) return;
    const int64_t expected = std::max<int64_t>(0, int64_t{at} + state.shifts[0]);
    const uint32_t* above = std::lower_bound(c.begin, c.end, static_cast<uint64_t>(expected),
                                             [](uint32_t p, uint64_t e) { return p < e; });
    const uint32_t* below = above;
    for (int tries = sourceTries; tries > 0 && (below != c.begin || above != c.end); --tries) {
        const bool takeAbove = above != c.end && (below == c.begin || *above - expected <= expected - below[-1]);
        const uint32_t from = takeAbove ? *above++ : *--below;
        if (keyAt(source_ + from) == key && from != at) add(CopyKind::SourceCopy, at, from, backLimit, found);
    }
}

}  // namespace mkselfpatch
