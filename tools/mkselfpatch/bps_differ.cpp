#include "tools/mkselfpatch/bps_differ.h"

#include <algorithm>
#include <cstring>

#include "patch/crc32.h"
#include "tools/mkselfpatch/bps_index.h"
#include "tools/mkselfpatch/bps_writer.h"

namespace mkselfpatch {

namespace {

// A match at least this long is taken without looking further, in the indexes or one byte on.
constexpr uint32_t longEnough = 64;
// The most index entries looked at for one position, in the source and in the target.
constexpr int sourceTries = 48;
constexpr int targetTries = 24;
// A match must save at least this many bytes against writing its bytes literally.
constexpr int64_t minimumGain = 1;
// How many bytes on a better match is looked for.
constexpr uint32_t lookAhead = 2;

enum class Kind { None, SourceRead, SourceCopy, TargetCopy };

// A stretch of the target that stands elsewhere too: target[at, at + length) equals the source or
// the target from `from` on. `gain` is the bytes it saves against literal bytes.
struct Match {
    Kind kind = Kind::None;
    uint32_t at = 0;
    uint32_t from = 0;
    uint32_t length = 0;
    int64_t gain = 0;
};

uint64_t word(const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// How many bytes from a and b on are equal, at most `limit`.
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

// How many bytes before a and b are equal, at most `limit`.
uint32_t backward(const uint8_t* a, const uint8_t* b, uint32_t limit) {
    uint32_t n = 0;
    while (n < limit && a[-1 - static_cast<ptrdiff_t>(n)] == b[-1 - static_cast<ptrdiff_t>(n)]) ++n;
    return n;
}

int64_t literalHeadSize(uint64_t length) { return static_cast<int64_t>(numberSize(((length - 1) << 2) | 1)); }

class Differ {
public:
    Differ(const std::vector<uint8_t>& source, const std::vector<uint8_t>& target)
        : source_(source.data()), sourceSize_(static_cast<uint32_t>(source.size())),
          target_(target.data()), targetSize_(static_cast<uint32_t>(target.size())),
          sourceIndex_(buildSourceIndex(source)), targetIndex_(makeTargetIndex(target.size())) {
        beginBps(out_, source.size(), target.size());
    }

    BpsPatch run(uint32_t sourceCrc, uint32_t targetCrc) {
        uint32_t t = 0;
        Match next;  // the best match one byte on, when already found
        while (t < targetSize_) {
            Match best = next.kind != Kind::None ? next : bestAt(t);
            next = Match();
            if (best.gain < minimumGain) {
                literal(t++);
                continue;
            }
            if (best.length < longEnough && betterAhead(t, best, next)) {
                ++t;
                continue;
            }
            take(best);
            t = best.at + best.length;
        }
        flushLiterals(targetSize_);
        endBps(out_, sourceCrc, targetCrc);
        return {std::move(out_.bytes), out_.actions};
    }

private:
    // Whether a match a byte or two on saves more than `best` at t, counting the literal bytes it
    // leaves before it; taking `best` would hide it. `next` becomes the match one byte on when
    // that one is better. The positions looked past are indexed as literal bytes for the look (a
    // run starts there); when `best` is taken after all, their entries stay, since the target
    // holds those bytes anyway.
    bool betterAhead(uint32_t t, const Match& best, Match& next) {
        for (uint32_t ahead = 1; ahead <= lookAhead && best.at + best.length > t + ahead; ++ahead) {
            literal(t + ahead - 1);
            const Match later = bestAt(t + ahead);
            const int64_t literalCost = later.at <= t ? 0 : later.at - t;
            if (later.gain - literalCost > best.gain) {
                if (ahead == 1) next = later;
                return true;
            }
        }
        return false;
    }

    // Target bytes [literalStart_, t) are still to be written literally.
    void literal(uint32_t t) {
        if (t + keySize <= targetSize_ && t >= indexedUpTo_) {
            addTargetPosition(targetIndex_, target_, t);
            indexedUpTo_ = t + 1;
        }
    }

    void flushLiterals(uint32_t end) {
        if (end > literalStart_) appendTargetRead(out_, target_ + literalStart_, end - literalStart_);
        literalStart_ = end;
    }

    void take(const Match& m) {
        flushLiterals(m.at);
        switch (m.kind) {
        case Kind::SourceRead:
            appendSourceRead(out_, m.length);
            break;
        case Kind::SourceCopy:
            appendSourceCopy(out_, m.from, m.length);
            if (m.from != m.at) {
                const int64_t shift = int64_t{m.from} - m.at;
                if (shift != shifts_[0]) {
                    shifts_[1] = shifts_[0];
                    shifts_[0] = shift;
                }
            }
            break;
        case Kind::TargetCopy:
            appendTargetCopy(out_, m.from, m.length);
            break;
        case Kind::None:
            break;
        }
        literalStart_ = m.at + m.length;
    }

    // The match of `kind` at target position t from `from`, grown back over the literal bytes
    // before t, if it saves more than `best`.
    void consider(Match& best, Kind kind, uint32_t t, uint32_t from) {
        const bool fromSource = kind != Kind::TargetCopy;
        const uint8_t* base = fromSource ? source_ : target_;
        const uint32_t available = fromSource ? sourceSize_ - from : targetSize_ - from;
        const uint32_t ahead = forward(base + from, target_ + t, std::min(available, targetSize_ - t));
        if (ahead == 0) return;
        const uint32_t pending = t - literalStart_;
        const uint32_t back = backward(base + from, target_ + t, std::min(pending, from));
        Match m{kind, t - back, from - back, back + ahead, 0};
        int64_t cost = static_cast<int64_t>(numberSize(uint64_t{m.length - 1} << 2));
        if (kind == Kind::SourceCopy) cost += static_cast<int64_t>(numberSize(moveCode(out_.sourceCursor, m.from)));
        if (kind == Kind::TargetCopy) cost += static_cast<int64_t>(numberSize(moveCode(out_.targetCursor, m.from)));
        m.gain = int64_t{m.length} - cost;
        // Taking all pending literal bytes back saves their action's head as well.
        if (pending > 0 && back == pending) m.gain += literalHeadSize(pending);
        if (m.gain > best.gain) best = m;
    }

    Match bestAt(uint32_t t) {
        Match best;
        best.gain = 0;
        if (t < sourceSize_) consider(best, Kind::SourceRead, t, t);
        if (out_.sourceCursor < sourceSize_ && out_.sourceCursor != t)
            consider(best, Kind::SourceCopy, t, static_cast<uint32_t>(out_.sourceCursor));
        for (int64_t shift : shifts_) {
            const int64_t from = int64_t{t} + shift;
            if (shift != 0 && from >= 0 && from < sourceSize_ && from != int64_t(out_.sourceCursor))
                consider(best, Kind::SourceCopy, t, static_cast<uint32_t>(from));
        }
        if (out_.targetCursor < t) consider(best, Kind::TargetCopy, t, static_cast<uint32_t>(out_.targetCursor));
        if (best.length >= longEnough || t + keySize > targetSize_) return best;

        const uint32_t key = keyAt(target_ + t);
        lookInSource(best, t, key);
        int tries = targetTries;
        for (uint32_t entry = latestTargetPosition(targetIndex_, key, t); entry != 0 && tries-- > 0;
             entry = earlierTargetPosition(targetIndex_, entry - 1, t)) {
            const uint32_t from = entry - 1;
            if (from < t && keyAt(target_ + from) == key) consider(best, Kind::TargetCopy, t, from);
        }
        return best;
    }

    // Source positions with the key at t, the ones nearest to where the last move put the data
    // first: moved data tends to move together.
    void lookInSource(Match& best, uint32_t t, uint32_t key) {
        const Candidates c = sourceCandidates(sourceIndex_, key);
        if (c.begin == c.end) return;
        const int64_t expected = std::max<int64_t>(0, int64_t{t} + shifts_[0]);
        const uint32_t* above = std::lower_bound(c.begin, c.end, static_cast<uint64_t>(expected),
                                                 [](uint32_t p, uint64_t e) { return p < e; });
        const uint32_t* below = above;
        for (int tries = sourceTries; tries > 0 && (below != c.begin || above != c.end); --tries) {
            const bool takeAbove =
                above != c.end && (below == c.begin || *above - expected <= expected - below[-1]);
            const uint32_t from = takeAbove ? *above++ : *--below;
            if (keyAt(source_ + from) == key && from != t) consider(best, Kind::SourceCopy, t, from);
        }
    }

    const uint8_t* source_;
    uint32_t sourceSize_;
    const uint8_t* target_;
    uint32_t targetSize_;
    SourceIndex sourceIndex_;
    TargetIndex targetIndex_;
    BpsStream out_;
    uint32_t literalStart_ = 0;
    uint32_t indexedUpTo_ = 0;
    int64_t shifts_[2] = {0, 0};  // the source position minus the target position of recent copies
};

}  // namespace

BpsPatch makeBpsPatch(const std::vector<uint8_t>& source, const std::vector<uint8_t>& target) {
    return Differ(source, target).run(patch::crc32(0, source.data(), source.size()),
                                      patch::crc32(0, target.data(), target.size()));
}

}  // namespace mkselfpatch
