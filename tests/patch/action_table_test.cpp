// The BPS action table: one row per action with the target range it writes, offsets of any size.
#include "patch/action_table.h"

#include <gtest/gtest.h>

#include "patch/bps_input.h"
#include "support/bps_model.h"

using namespace testing_bps;

TEST(ActionTable, OneRowPerActionWithItsTargetRange) {
    // A source of 20 MB, mostly read in place, with a few bytes changed past 16 MB.
    const uint64_t size = 20u << 20;
    const std::vector<Action> actions{sourceRead(0x1000000 + 5), targetRead({1, 2, 3}),
                                      sourceCopy(size - 0x1000008, 0x1000008), targetCopy(1, 0x123)};
    Bytes source(size + 1, 7);
    const Bytes patchBytes = patchFor(source, actions);
    patch::BpsInput input(patchBytes.data(), patchBytes.size(), "fix.bps");
    patch::ActionTable table;
    patch::BpsHeader header;
    ASSERT_TRUE(patch::checkBps(input, &table, header).ok());
    ASSERT_EQ(table.size(), 4u);
    const struct {
        const char* number;
        const char* offset;
        const char* last;
    } rows[] = {
        {"1", "0", "1000004"}, {"2", "1000005", "1000007"}, {"3", "1000008", "13FFFFF"}, {"4", "1400000", "1400000"}};
    for (size_t r = 0; r < 4; ++r) {
        const patch::ListingRow row = table.row(r);
        EXPECT_EQ(row.number, rows[r].number);
        EXPECT_EQ(row.offset, rows[r].offset) << r;
        EXPECT_EQ(row.last, rows[r].last) << r;
        EXPECT_EQ(row.action, "Execute");
    }
    table.clear();
    EXPECT_EQ(table.size(), 0u);
}
