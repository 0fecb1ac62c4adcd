// The record table that the window fills: the rows of a walk, over several of its blocks, give
// back each record and the listing's texts for it.
#include "patch/record_table.h"

#include <gtest/gtest.h>

#include "model.h"
#include "patch/engine.h"
#include "platform/hex.h"
#include "support/ips_bytes.h"

using namespace testing_ips;

TEST(RecordTable, RowsOfAWalkOverSeveralBlocks) {
    // Three blocks of 65536 rows and part of a fourth; every kind and the extreme fields.
    std::vector<ModelRecord> records;
    const uint32_t n = 3 * 65536 + 1234;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t offset = (i * 40503u) % 0x1000000;
        if (offset == patch::endOffset) {
            records.push_back(dataRecord(0xFFFFFF, filled(i % 3 + 1, 0xEE)));
        } else if (i % 4 == 0) {
            records.push_back(rleRecord(offset, static_cast<uint16_t>(i % 3 == 0 ? 0 : 0xFFFF - i % 9), 0x5A));
        } else {
            records.push_back(dataRecord(offset, filled(i % 5 + 1, static_cast<uint8_t>(i))));
        }
    }
    records[n - 1] = dataRecord(0xFFFFFF, filled(0xFFFF, 1));
    const TempFile container(testing_ips::container(filled(100, 0x90), stream(encode(records))));
    const TempFile target(filled(10, 0));
    patch::RecordTable table;
    ASSERT_TRUE(patch::checkPatchAndTarget(container.path(), target.path(), &table).ok());
    ASSERT_EQ(table.size(), n);
    for (uint32_t i = 0; i < n; ++i) {
        const patch::Record r = table.recordAt(i);
        const ModelRecord& m = records[i];
        ASSERT_EQ(r.offset, m.offset) << i;
        ASSERT_EQ(r.isRle(), m.rle) << i;
        ASSERT_EQ(r.length(), m.rle ? m.run : m.data.size()) << i;
    }
    // Rows at the ends of blocks, empty runs, the last row.
    for (uint32_t i : {1u, 12u, 65535u, 65536u, 131072u, 3u * 65536u, n - 1}) {
        SCOPED_TRACE(i);
        const ModelRecord& m = records[i];
        const uint32_t length = m.rle ? m.run : static_cast<uint32_t>(m.data.size());
        const patch::ListingRow row = table.row(i);
        EXPECT_EQ(row.number, std::to_string(i + 1));
        EXPECT_EQ(row.offset, platform::hexText(m.offset));
        EXPECT_EQ(row.last, platform::hexText(m.offset + length - 1));
        EXPECT_EQ(row.action, "Execute");
    }
    EXPECT_EQ(table.row(n - 1).last, "100FFFD");
    EXPECT_EQ(table.row(0).last, "-1") << "an empty run at offset 0";
}

TEST(RecordTable, ClearedAndFilledAgain) {
    patch::RecordTable table;
    for (uint32_t i = 1; i <= 70000; ++i) ASSERT_TRUE(table.record(i, {i, 2, 0, 0}));
    table.clear();
    EXPECT_EQ(table.size(), 0u);
    ASSERT_TRUE(table.record(1, {0, 0, 0, 0}));
    ASSERT_TRUE(table.record(2, {0x1000, 0, 16, 0x77}));
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.row(0).last, "-1");
    EXPECT_EQ(table.row(1).offset, "1000");
    EXPECT_EQ(table.row(1).last, "100F");
    EXPECT_EQ(table.recordAt(1).fill, 0) << "a run's fill byte is not kept";
}
