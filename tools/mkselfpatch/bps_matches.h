// Finds, at a position of the target, the stretches that the source or the target written so far
// already hold: at the same place in the source, at the places the last copies left the
// cursors or moved the data to, and through the indexes of both files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/mkselfpatch/bps_index.h"

namespace mkselfpatch {

enum class CopyKind : uint8_t { SourceRead, SourceCopy, TargetCopy };

// Describes a match: target[at - back, at + length) equals the source or the target from
// `from - back` on.
struct Candidate {
    CopyKind kind;
    uint32_t from;
    uint32_t length;  // from `at` on, at least one byte
    uint32_t back;    // how far the match also reaches before `at`
};

// Keeps what the actions written so far leave for the next one.
struct CopyState {
    uint64_t sourceCursor = 0;
    uint64_t targetCursor = 0;
    int64_t shifts[2] = {0, 0};  // the source minus the target position of the last two moves
};

// Moves the state on past a copy of `length` bytes from `from` to target position `at`.
void advance(CopyState& state, CopyKind kind, uint32_t at, uint32_t from, uint32_t length);

// Looks up matches through an index of the source and one of the target.
class MatchFinder {
public:
    MatchFinder(const std::vector<uint8_t>& source, const std::vector<uint8_t>& target);

    // Makes target position `position` a place later copies may come from.
    void index(uint32_t position);

    // Puts the matches at `at` into `found`, each reaching back at most `backLimit` bytes. The
    // first one is the longest from `at` on; the search stops early at one of `longEnough` bytes.
    void find(uint32_t at, const CopyState& state, uint32_t backLimit, uint32_t longEnough,
              std::vector<Candidate>& found) const;

private:
    void add(CopyKind kind, uint32_t at, uint32_t from, uint32_t backLimit, std::vector<Candidate>& found) const;
    void lookInSource(uint32_t at, uint32_t key, const CopyState& state, uint32_t backLimit,
                      std::vector<Candidate>& found) const;

    const uint8_t* source_;
    uint32_t sourceSize_;
    const uint8_t* target_;
    uint32_t targetSize_;
    SourceIndex sourceIndex_;
    TargetIndex targetIndex_;
    uint32_t indexedUpTo_ = 0;
};

}  // namespace mkselfpatch
