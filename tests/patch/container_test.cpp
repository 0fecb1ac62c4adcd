// The marker search within one block of bytes, for both kinds of patch at once.
#include "patch/container.h"

#include <gtest/gtest.h>

#include "support/ips_bytes.h"

using testing_ips::Bytes;

TEST(Container, FindsTheFirstMarkerOfEitherKind) {
    const Bytes m = {0, 0, 0, 0, 'P', 'A', 'T', 'C', 'H'};
    const Bytes b = {0, 0, 0, 0, 'B', 'P', 'S', '1'};
    auto join = [](std::initializer_list<Bytes> parts) {
        Bytes out;
        for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    using patch::PatchFormat;
    struct Case {
        const char* name;
        Bytes bytes;
        int64_t expected;
        PatchFormat format;
    };
    const Case cases[] = {
        {"at 0", m, 0, PatchFormat::Ips},
        {"after other bytes", join({{1, 2, 3}, m}), 3, PatchFormat::Ips},
        {"more zeros before it", join({{0, 0, 0, 0, 0}, m}), 5, PatchFormat::Ips},
        {"first of two", join({{7}, m, m}), 1, PatchFormat::Ips},
        {"header without zeros", {'P', 'A', 'T', 'C', 'H', 1, 2, 3, 4}, -1, PatchFormat::Ips},
        {"three zeros only", {9, 0, 0, 0, 'P', 'A', 'T', 'C', 'H'}, -1, PatchFormat::Ips},
        {"cut header", {0, 0, 0, 0, 'P', 'A', 'T', 'C'}, -1, PatchFormat::Ips},
        {"empty", {}, -1, PatchFormat::Ips},
        {"lower case", {0, 0, 0, 0, 'p', 'A', 'T', 'C', 'H'}, -1, PatchFormat::Ips},
        {"P inside the zeros' place", join({{0, 0, 0, 'P', 'A', 'T', 'C', 'H'}, m}), 8, PatchFormat::Ips},
        {"BPS at 0", b, 0, PatchFormat::Bps},
        {"BPS after other bytes and zeros", join({{5, 0, 0}, b}), 3, PatchFormat::Bps},
        {"BPS, then an IPS marker in its data", join({{1}, b, {9}, m}), 1, PatchFormat::Bps},
        {"IPS, then a BPS marker in its data", join({{1}, m, b}), 1, PatchFormat::Ips},
        {"three zeros before BPS1", {9, 0, 0, 0, 'B', 'P', 'S', '1'}, -1, PatchFormat::Ips},
        {"another BPS version", {0, 0, 0, 0, 'B', 'P', 'S', '2'}, -1, PatchFormat::Ips},
        {"cut BPS header", {0, 0, 0, 0, 'B', 'P', 'S'}, -1, PatchFormat::Ips},
        {"a near miss before the marker", join({{0, 0, 0, 0, 'B', 'P', 'X'}, b}), 7, PatchFormat::Bps},
    };
    for (const Case& c : cases) {
        PatchFormat format = PatchFormat::Ips;
        EXPECT_EQ(patch::findMarker(c.bytes.data(), c.bytes.size(), &format), c.expected) << c.name;
        if (c.expected >= 0) {
            EXPECT_EQ(format, c.format) << c.name;
        }
    }
}
