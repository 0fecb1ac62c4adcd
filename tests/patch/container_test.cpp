// The marker search within one block of bytes.
#include "patch/container.h"

#include <gtest/gtest.h>

#include "support/ips_bytes.h"

using testing_ips::Bytes;

TEST(Container, FindsTheFirstMarkerOnly) {
    const Bytes m = {0, 0, 0, 0, 'P', 'A', 'T', 'C', 'H'};
    // Puts the marker between two runs of bytes, so the expected offset is the length of `before`.
    auto with = [&](Bytes before, Bytes after = {}) {
        before.insert(before.end(), m.begin(), m.end());
        before.insert(before.end(), after.begin(), after.end());
        return before;
    };
    struct Case {
        const char* name;
        Bytes bytes;
        int64_t expected;
    };
    // The marker takes the last four zeros, not the first: five more ahead of it make nine in a
    // row, and the answer is 5. In the last case the eight-byte near miss has just three zeros, so
    // the marker behind it, at 8, is the hit.
    const Case cases[] = {
        {"at 0", m, 0},
        {"after other bytes", with({1, 2, 3}), 3},
        {"more zeros before it", with({0, 0, 0, 0, 0}), 5},
        {"first of two", with({7}, m), 1},
        {"header without zeros", {'P', 'A', 'T', 'C', 'H', 1, 2, 3, 4}, -1},
        {"three zeros only", {9, 0, 0, 0, 'P', 'A', 'T', 'C', 'H'}, -1},
        {"cut header", {0, 0, 0, 0, 'P', 'A', 'T', 'C'}, -1},
        {"empty", {}, -1},
        {"lower case", {0, 0, 0, 0, 'p', 'A', 'T', 'C', 'H'}, -1},
        {"P inside the zeros' place", with({0, 0, 0, 'P', 'A', 'T', 'C', 'H'}), 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(patch::findMarker(c.bytes.data(), c.bytes.size()), c.expected) << c.name;
}
