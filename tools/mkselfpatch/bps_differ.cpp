#include "tools/mkselfpatch/bps_differ.h"

#include <algorithm>
#include <climits>

#include "patch/crc32.h"
#include "tools/mkselfpatch/bps_matches.h"
#include "tools/mkselfpatch/bps_writer.h"

namespace mkselfpatch {

namespace {

// A match at least this long is taken as soon as it is found.
constexpr uint32_t longEnough = 64;
// The most target positions one parse weighs before it settles on its actions.
constexpr uint32_t blockSize = 4096;

// Where no match of keySize bytes was found for this many positions in a row (data new to both
// files), the search looks at fewer positions, one more passed over for each such stretch, up to
// maxSkip.
constexpr uint32_t quietStretch = 256;
constexpr uint32_t maxSkip = 7;

constexpr int64_t unreached = INT64_MAX;

enum : uint64_t { SourceReadCode = 0, TargetReadCode = 1, SourceCopyCode = 2, TargetCopyCode = 3 };

// Returns the bytes of an action's number.
int64_t headSize(uint64_t length, uint64_t code) {
    return static_cast<int64_t>(numberSize(((length - 1) << 2) | code));
}

// Returns the bytes of a copy's cursor move as the parse prices them: a move of more than one byte
// counts one more, since it leads the cursor away from where the data flowed, and coming back to it costs
// another move.
int64_t moveSize(const CopyState& state, CopyKind kind, uint32_t from) {
    uint64_t code = 0;
    switch (kind) {
    case CopyKind::SourceCopy: code = moveCode(state.sourceCursor, from); break;
    case CopyKind::TargetCopy: code = moveCode(state.targetCursor, from); break;
    case CopyKind::SourceRead: return 0;
    }
    const int64_t size = static_cast<int64_t>(numberSize(code));
    return size > 1 ? size + 1 : size;
}

// Holds a position of the block being parsed, with the cheapest way found to reach it.
struct Node {
    int64_t price = unreached;  // the bytes of the actions from the block's start to here
    CopyState state;
    uint32_t literals = 0;  // literal bytes pending here, for the TargetRead being built
    uint32_t previous = 0;  // the node the last step starts from
    // The last step: one literal byte (length 0) or a copy.
    CopyKind kind = CopyKind::SourceRead;
    uint32_t from = 0;
    uint32_t length = 0;
};

// Weighs every way to write the target with the cheapest actions, a block of positions at a time:
// from each position a literal byte or any length of each match found there, each priced in the
// bytes of its action (its number, the cursor's move, a TargetRead's head as its run grows), the
// cursors carried along the cheapest way to each position. A block ends where a long match
// starts, which is then taken, or after blockSize positions.
class Differ {
public:
    Differ(const std::vector<uint8_t>& source, const std::vector<uint8_t>& target)
        : target_(target.data()), targetSize_(static_cast<uint32_t>(target.size())), finder_(source, target),
          nodes_(blockSize + 1) {
        beginBps(out_, source.size(), target.size());
    }

    BpsPatch run(uint32_t sourceCrc, uint32_t targetCrc) {
        for (uint32_t t = 0; t < targetSize_;) t = parseBlock(t);
        flushLiterals(targetSize_);
        endBps(out_, sourceCrc, targetCrc);
        return {std::move(out_.bytes), out_.actions};
    }

private:
    // Parses from t on and writes the actions; returns where the next block starts.
    uint32_t parseBlock(uint32_t t) {
        const uint32_t limit = std::min(blockSize, targetSize_ - t);
        reached_ = 0;
        Node& start = node(0);
        start.price = 0;
        start.state = state_;
        start.literals = t - literalStart_;
        for (uint32_t i = 0; i < limit; ++i) {
            if (skip_ > 0) {
                --skip_;
                stepLiteral(i);
                continue;
            }
            finder_.find(t + i, nodes_[i].state, i, longEnough, found_);
            const uint32_t longest = found_.empty() ? 0 : found_.front().length;
            if (longest >= longEnough) {
                const Candidate& c = found_.front();
                const uint32_t at = i - c.back;
                writePath(t, at);
                take(t + at, c.kind, c.from - c.back, c.back + c.length);
                misses_ = 0;
                return t + at + c.back + c.length;
            }
            misses_ = longest < keySize ? misses_ + 1 : 0;
            skip_ = std::min(misses_ / quietStretch, maxSkip);
            finder_.index(t + i);
            stepLiteral(i);
            stepCopies(t, i, limit - i);
        }
        writePath(t, limit);
        return t + limit;
    }

    // Returns node i, set up as unreached if the block has not reached it yet.
    Node& node(uint32_t i) {
        while (reached_ <= i) nodes_[reached_++] = Node();
        return nodes_[i];
    }

    // Lets node `to` be reached from node `from` by a copy, if that is cheaper.
    void reach(uint32_t from, uint32_t to, int64_t price, CopyKind kind, uint32_t source, uint32_t length,
               uint32_t t) {
        Node& n = node(to);
        if (price >= n.price) return;
        n.price = price;
        n.state = nodes_[from].state;
        n.literals = 0;
        n.previous = from;
        n.kind = kind;
        n.from = source;
        n.length = length;
        advance(n.state, kind, t + from, source, length);
    }

    // Weighs one literal byte from node i.
    void stepLiteral(uint32_t i) {
        const Node& here = nodes_[i];
        const uint32_t k = here.literals;
        const int64_t price =
            here.price + 1 + headSize(k + 1, TargetReadCode) - (k > 0 ? headSize(k, TargetReadCode) : 0);
        Node& next = node(i + 1);
        if (price >= next.price) return;
        next.price = price;
        next.state = here.state;
        next.literals = k + 1;
        next.previous = i;
        next.length = 0;
    }

    // Weighs every length of every match found at t + i (within `room` bytes), each from the match
    // with the cheapest move among those that reach that far; a match reaching back is weighed
    // whole from where it starts.
    void stepCopies(uint32_t t, uint32_t i, uint32_t room) {
        struct Cheapest {
            int64_t move;
            const Candidate* match;
        } cheapest[longEnough + 1];
        std::fill(cheapest, cheapest + longEnough + 1, Cheapest{unreached, nullptr});
        const Node& here = nodes_[i];
        for (const Candidate& c : found_) {
            const uint32_t length = std::min(c.length, room);
            const int64_t move = moveSize(here.state, c.kind, c.from);
            if (move < cheapest[length].move) cheapest[length] = {move, &c};
            if (c.back > 0) {
                const uint32_t from = i - c.back, whole = c.back + length;
                const int64_t cost = headSize(whole, 0) + moveSize(nodes_[from].state, c.kind, c.from - c.back);
                reach(from, from + whole, nodes_[from].price + cost, c.kind, c.from - c.back, whole, t);
            }
        }
        for (uint32_t length = longEnough; length-- > 1;)
            if (cheapest[length + 1].move < cheapest[length].move) cheapest[length] = cheapest[length + 1];
        for (uint32_t length = 1; length < longEnough; ++length)
            if (cheapest[length].match)
                reach(i, i + length, here.price + headSize(length, 0) + cheapest[length].move,
                      cheapest[length].match->kind, cheapest[length].match->from, length, t);
    }

    // Writes the actions of the cheapest way from the block's start to node `end`.
    void writePath(uint32_t t, uint32_t end) {
        steps_.clear();
        for (uint32_t i = end; i > 0; i = nodes_[i].previous)
            if (nodes_[i].length > 0) steps_.push_back(i);
        for (size_t s = steps_.size(); s-- > 0;) {
            const Node& n = nodes_[steps_[s]];
            take(t + n.previous, n.kind, n.from, n.length);
        }
    }

    // Writes the pending literal bytes up to `end` as a TargetRead.
    void flushLiterals(uint32_t end) {
        if (end > literalStart_) appendTargetRead(out_, target_ + literalStart_, end - literalStart_);
        literalStart_ = end;
    }

    // Writes a copy to target position `at`, after the literal bytes before it.
    void take(uint32_t at, CopyKind kind, uint32_t from, uint32_t length) {
        flushLiterals(at);
        switch (kind) {
        case CopyKind::SourceRead: appendSourceRead(out_, length); break;
        case CopyKind::SourceCopy: appendSourceCopy(out_, from, length); break;
        case CopyKind::TargetCopy: appendTargetCopy(out_, from, length); break;
        }
        advance(state_, kind, at, from, length);
        literalStart_ = at + length;
    }

    const uint8_t* target_;
    uint32_t targetSize_;
    MatchFinder finder_;
    BpsStream out_;
    CopyState state_;
    uint32_t literalStart_ = 0;  // target bytes [literalStart_, the block's start) are still to be written
    std::vector<Node> nodes_;
    uint32_t reached_ = 0;  // nodes_[0, reached_) are set up for the block
    uint32_t misses_ = 0;   // positions in a row where nothing matched
    uint32_t skip_ = 0;     // positions the search still passes over
    std::vector<Candidate> found_;
    std::vector<uint32_t> steps_;
};

}  // namespace

BpsPatch makeBpsPatch(const std::vector<uint8_t>& source, const std::vector<uint8_t>& target) {
    return Differ(source, target).run(patch::crc32(0, source.data(), source.size()),
                                      patch::crc32(0, target.data(), target.size()));
}

}  // namespace mkselfpatch
