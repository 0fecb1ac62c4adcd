// The hexadecimal numbers of the record table, the check data and messages.
#include "platform/hex.h"

#include <gtest/gtest.h>

#include <tuple>

TEST(HexText, UpperCaseWithLeadingZerosToTheWidth) {
    const std::tuple<uint64_t, int, const char*> cases[] = {
        {0, 1, "0"},           {10, 1, "A"},         {15, 1, "F"},          {16, 1, "10"},
        {4735, 1, "127F"},     {0x454F46, 1, "454F46"}, {0x100FFFD, 1, "100FFFD"}, {0x0FFFFFFF, 1, "FFFFFFF"},
        {0, 8, "00000000"},    {0x127F, 8, "0000127F"}, {0xFFFFFFFF, 8, "FFFFFFFF"}, {0x123456789, 8, "123456789"},
        {UINT64_MAX, 16, "FFFFFFFFFFFFFFFF"}, {5, 16, "0000000000000005"},
    };
    for (auto [value, digits, text] : cases) EXPECT_EQ(platform::hexText(value, digits), text) << value;
}
