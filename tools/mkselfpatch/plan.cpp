#include "tools/mkselfpatch/plan.h"

#include <algorithm>

#include "patch/ips.h"
#include "tools/mkselfpatch/traps.h"

namespace mkselfpatch {

namespace {

// Patch bytes each choice costs: a data record's head (offset and size) before its bytes, and a
// whole RLE record, however long its run.
constexpr int64_t dataHead = patch::dataHeadSize;
constexpr int64_t runRecord = patch::runRecordSize;

// Whether a target byte must be written. Beyond the end of ORIGINAL the target reads as zero
// after growing, and MODIFIED's last byte is written so that the target gets its length.
struct Target {
    const std::vector<uint8_t>& original;
    const std::vector<uint8_t>& modified;
    bool changed(size_t i) const {
        if (i < original.size()) return original[i] != modified[i];
        return modified[i] != 0 || i + 1 == modified.size();
    }
};

// Tells whether the next span joins the cluster: a cluster is a stretch of changed spans that the
// best patch may cover with one record (spans closer than a record head, or spans inside one run of
// equal bytes of MODIFIED). Between clusters nothing is written, so each is planned on its own.
bool joins(const std::vector<uint8_t>& modified, uint32_t clusterEnd, uint32_t nextStart) {
    if (nextStart - clusterEnd <= dataHead) return true;
    uint8_t v = modified[clusterEnd - 1];
    for (uint32_t i = clusterEnd; i <= nextStart; ++i)
        if (modified[i] != v) return false;
    return true;
}

enum State : uint8_t { Skip, Data, Run };

constexpr int64_t impossible = INT64_MAX / 4;

// The cheapest way found so far to arrive in one state, and the state it came from. Offers are
// made with the state's own continuation first, so a tie keeps the record that is already open
// and equal sizes come out as fewer records.
struct Best {
    int64_t cost;
    State from;
    void offer(int64_t c, State s) {
        if (c < cost) {
            cost = c;
            from = s;
        }
    }
};

// Plans the cheapest way to write every changed byte of [start, end): for each byte, the cheapest
// patch up to it that ends by skipping the byte (only if unchanged), by writing it in a data
// record, or by writing it in a run of its value. `back` keeps, per byte, where each state came
// from.
void planCluster(const Target& target, uint32_t start, uint32_t end, std::vector<uint8_t>& back,
                 std::vector<Segment>& out) {
    const uint8_t* m = target.modified.data();
    back.resize(end - start);
    int64_t skip = 0, data = impossible, run = impossible;
    for (uint32_t i = start; i < end; ++i) {
        Best toSkip{impossible, Skip};
        if (!target.changed(i)) {
            toSkip.offer(skip, Skip);
            toSkip.offer(data, Data);
            toSkip.offer(run, Run);
        }
        Best toData{data + 1, Data};
        toData.offer(skip + dataHead + 1, Skip);
        toData.offer(run + dataHead + 1, Run);

        bool sameRun = i > start && m[i] == m[i - 1];
        Best toRun{sameRun ? run : run + runRecord, Run};
        toRun.offer(skip + runRecord, Skip);
        toRun.offer(data + runRecord, Data);

        back[i - start] = static_cast<uint8_t>(toSkip.from | toData.from << 2 | toRun.from << 4);
        skip = toSkip.cost;
        data = toData.cost;
        run = toRun.cost;
    }

    State state = Skip;
    if (data < skip) state = Data;
    if (run < std::min(skip, data)) state = Run;
    const size_t first = out.size();
    for (uint32_t i = end; i-- > start;) {
        uint8_t b = back[i - start];
        if (state != Skip) {
            bool isRun = state == Run;
            Segment* open = out.size() > first ? &out.back() : nullptr;
            if (open && open->start == i + 1 && open->run == isRun && (!isRun || open->fill == m[i]))
                open->start = i;
            else
                out.push_back({i, i + 1, isRun, isRun ? m[i] : uint8_t{0}});
        }
        state = static_cast<State>(b >> (2 * state) & 3);
    }
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

}  // namespace

std::vector<Segment> planSegments(const std::vector<uint8_t>& original,
                                  const std::vector<uint8_t>& modified,
                                  const std::vector<Span>& changes) {
    const Target target{original, modified};
    std::vector<Segment> segments;
    std::vector<uint8_t> back;
    for (size_t i = 0; i < changes.size();) {
        uint32_t start = changes[i].start, end = changes[i].end;
        for (++i; i < changes.size() && joins(modified, end, changes[i].start); ++i)
            end = changes[i].end;
        planCluster(target, start, end, back, segments);
    }
    placeTail(segments);
    avoidEndOffset(segments, modified);
    return segments;
}

}  // namespace mkselfpatch
