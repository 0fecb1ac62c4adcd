#include "shell/shortening.h"

#include <gtest/gtest.h>

namespace {

// Fits when it has at most `n` characters of UTF-8.
auto atMost(size_t n) {
    return [n](const std::string& s) {
        size_t characters = 0;
        for (unsigned char c : s) characters += (c & 0xC0) != 0x80;
        return characters <= n;
    };
}

TEST(Shortening, TakesCharactersOutOfTheMiddle) {
    const struct {
        const char* text;
        size_t room;
        const char* expected;
    } cases[] = {
        {"Game (USA).sfc", 14, "Game (USA).sfc"},
        {"Game (USA).sfc", 13, "Game ...).sfc"},
        {"Game (USA).sfc", 9, "Gam...sfc"},
        {"Game (USA).sfc", 4, "...c"},
        {"Game (USA).sfc", 2, "..."},
        {"Łódź-日本語のゲーム.bin", 10, "Łód....bin"},
        {"", 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ShortenedToFit(c.text, atMost(c.room)), c.expected) << c.text;
}

}  // namespace
