// The record writer: the bytes it writes are those of the format, as the tests' own byte builder
// spells them out, and it refuses every record the format cannot hold.
#include "patch/ips_writer.h"

#include <gtest/gtest.h>

#include "patch/ips.h"
#include "support/ips_bytes.h"

using namespace testing_ips;

// The records are appended in the same order to both buffers, so one comparison covers header,
// records and end marker. The valid edges are included: a run of length 0, the highest offset, the
// greatest lengths, and the offsets on either side of 0x454F46, which must still be accepted.
TEST(IpsWriter, WritesTheFormatsBytes) {
    Bytes written;
    patch::appendHeader(written);
    const Bytes data = {1, 2, 3};
    const Bytes largest = filled(0xFFFF, 7);
    ASSERT_TRUE(patch::appendData(written, 0x010203, data.data(), data.size()));
    ASSERT_TRUE(patch::appendRun(written, 0x1000, 16, 0xAA));
    ASSERT_TRUE(patch::appendRun(written, 0, 0, 0x55));
    ASSERT_TRUE(patch::appendData(written, 0xFFFFFF, largest.data(), largest.size()));
    ASSERT_TRUE(patch::appendRun(written, 0x454F45, 0xFFFF, 0xFF));
    ASSERT_TRUE(patch::appendData(written, 0x454F47, data.data(), 1));
    patch::appendEnd(written);

    Bytes records;
    addData(records, 0x010203, data);
    addRle(records, 0x1000, 16, 0xAA);
    addRle(records, 0, 0, 0x55);
    addData(records, 0xFFFFFF, largest);
    addRle(records, 0x454F45, 0xFFFF, 0xFF);
    addData(records, 0x454F47, {1});
    EXPECT_TRUE(written == stream(records));
    // Spelled out by hand, independent of the byte builder: after the five bytes of "PATCH" come
    // the offset 1 2 3, high byte first, the size 0 3, and the data.
    EXPECT_EQ(Bytes(written.begin() + 5, written.begin() + 13), (Bytes{1, 2, 3, 0, 3, 1, 2, 3}));
}

TEST(IpsWriter, RefusesWhatTheFormatCannotHold) {
    const Bytes data = filled(0x10000, 1);
    struct Case {
        const char* name;
        bool isRun;
        uint32_t offset;
        size_t length;
    };
    // Each row breaks one limit by the smallest step and keeps the other field valid, so a refusal
    // can only come from that limit: 0x1000000 is one past 0xFFFFFF, 0x10000 one past 0xFFFF.
    const Case cases[] = {
        {"data at 0x454F46 would read as EOF", false, patch::endOffset, 1},
        {"run at 0x454F46 would read as EOF", true, patch::endOffset, 4},
        {"data beyond three offset bytes", false, 0x1000000, 1},
        {"run beyond three offset bytes", true, 0x1000000, 1},
        {"data of size 0 would read as a run", false, 5, 0},
        {"data longer than two size bytes", false, 5, 0x10000},
        {"run longer than two length bytes", true, 5, 0x10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One byte already present shows that a refused record neither appends a part of itself
        // nor clears what was there.
        Bytes out = {9};
        bool added = c.isRun ? patch::appendRun(out, c.offset, static_cast<uint32_t>(c.length), 1)
                             : patch::appendData(out, c.offset, data.data(), c.length);
        EXPECT_FALSE(added);
        EXPECT_EQ(out, Bytes{9});
    }
}
