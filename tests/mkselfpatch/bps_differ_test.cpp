// The BPS differ on a table of pairs: each patch, applied by the engine, must turn the
// source into the target exactly, and stay within the size that shows the differ found what the
// pair has in common (kept, moved, repeated data).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "patch/bps_memory.h"
#include "tools/mkselfpatch/bps_differ.h"
#include "tools/mkselfpatch/bps_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The standard fixes the output of mt19937 for a given seed, so each seed names one byte sequence
// on every platform and the size limits below stay meaningful. The cast keeps the low eight bits
// of each draw.
Bytes randomBytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& x : b) x = static_cast<uint8_t>(rng());
    return b;
}

// Words from a small vocabulary: text that repeats itself, as game scripts do.
Bytes text(size_t n, uint32_t seed) {
    static const char* words[] = {"the ", "sword ", "of ", "King ", "castle ", "you ", "found ",
                                  "a ", "potion! ", "Welcome ", "to ", "village.\n"};
    std::mt19937 rng(seed);
    Bytes b;
    while (b.size() < n) {
        // The modulus must equal the number of entries in words: a larger one reads past the
        // array, a smaller one leaves words unused.
        const char* w = words[rng() % 12];
        b.insert(b.end(), w, w + std::char_traits<char>::length(w));
    }
    // The last word usually overshoots n, so the text may end in mid-word. This cut makes the
    // length exact.
    b.resize(n);
    return b;
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Half-open range: needs from <= to <= b.size(), which is not checked.
Bytes slice(const Bytes& b, size_t from, size_t to) { return Bytes(b.begin() + from, b.begin() + to); }

// The engine's own apply, with every field of the patch and both CRC-32s checked.
patch::Status applyPatch(const Bytes& patch, const Bytes& source, Bytes& target) {
    return patch::applyBpsInMemory(source.data(), source.size(), patch.data(), patch.size(), "patch", target);
}

struct Pair {
    const char* name;
    std::function<void(Bytes& source, Bytes& target)> make;
    // The limit is inclusive. Where the target holds bytes the source lacks, it counts them as
    // literals and adds a few dozen bytes for header, footer and actions: 500 new bytes give 540.
    size_t maxPatch;  // what a differ that finds the common data stays below
};

const Bytes base = randomBytes(40000, 1);

const Pair pairs[] = {
    {"identical", [](Bytes& s, Bytes& t) { s = t = base; }, 30},
    {"both empty", [](Bytes& s, Bytes& t) { s.clear(); t.clear(); }, 20},
    {"empty source", [](Bytes& s, Bytes& t) { s.clear(); t = base; }, 40000 + 30},
    {"empty target", [](Bytes& s, Bytes& t) { s = base; t.clear(); }, 25},
    {"grown", [](Bytes& s, Bytes& t) { s = base; t = concat({base, randomBytes(500, 2)}); }, 540},
    {"shrunk", [](Bytes& s, Bytes& t) { s = base; t = slice(base, 0, 25000); }, 30},
    {"cut at the front", [](Bytes& s, Bytes& t) { s = base; t = slice(base, 7, base.size()); }, 35},
    {"moved blocks",
     [](Bytes& s, Bytes& t) {
         s = base;
         // Three source copies rebuild all 40000 bytes. With a limit of 60, even one block sent as
         // literals would fail the test.
         t = concat({slice(base, 30000, 40000), slice(base, 10000, 30000), slice(base, 0, 10000)});
     },
     60},
    {"repeated block",
     [](Bytes& s, Bytes& t) {
         s = base;
         const Bytes twice = slice(base, 5000, 9000);
         t = concat({slice(base, 0, 20000), twice, twice, slice(base, 20000, 40000)});
     },
     60},
    {"runs",
     [](Bytes& s, Bytes& t) {
         s = base;
         t = base;
         // Three runs the source lacks: 8900 zeros, 100 bytes of 0xFF, and 4000 bytes alternating
         // 0x00 (even i) and 0x20 (odd i). The last repeats with period two, so a differ that only
         // recognises a single repeated byte would exceed 60.
         std::fill(t.begin() + 100, t.begin() + 9000, 0);
         std::fill(t.begin() + 20000, t.begin() + 20100, 0xFF);
         for (size_t i = 30000; i < 34000; ++i) t[i] = static_cast<uint8_t>(i & 1 ? 0x20 : 0x00);
     },
     60},
    {"scattered bytes",
     [](Bytes& s, Bytes& t) {
         s = t = base;
         // XOR with a non-zero value guarantees a difference. Positions 50, 1047, ... 39930 make
         // 41 separate one-byte changes, so the limit of 190 leaves little more than four bytes
         // for each.
         for (size_t i = 50; i < t.size(); i += 997) t[i] ^= 0x55;
     },
     40 * 4 + 30},
    {"inserted text shifts the rest",
     [](Bytes& s, Bytes& t) {
         s = concat({text(30000, 3), base});
         t = s;
         const Bytes words = text(300, 4);
         // Inserting from the back keeps the smaller offsets valid: 15000 and 5000 still mean
         // positions in the original text. Everything behind an insertion shifts by 17, so the
         // differ has to realign three times.
         for (size_t at : {25000, 15000, 5000}) t.insert(t.begin() + at, words.begin(), words.begin() + 17);
     },
     40 + 3 * 17 + 3 * 8},
    {"new text repeating itself",
     [](Bytes& s, Bytes& t) {
         s = base;
         t = concat({slice(base, 0, 1000), text(20000, 5), slice(base, 1000, 40000)});
     },
     20000 / 3},
    {"unrelated", [](Bytes& s, Bytes& t) { s = base; t = randomBytes(30000, 6); }, 30000 + 40},
    {"changes beyond 16 MB",
     [](Bytes& s, Bytes& t) {
         s = randomBytes((17u << 20) + 5, 7);
         t = s;
         // The last offset is the final byte of the source, whose size is (17 << 20) + 5. These
         // edits come before the insertion, which would move that byte by seven.
         for (size_t at : {(16u << 20) + 3, (16u << 20) + 100000, (17u << 20) + 4}) t[at] ^= 1;
         t.insert(t.begin() + (16u << 20) + 200000, 7, 'x');
     },
     80},
};

// googletest finds this overload by argument-dependent lookup and prints the pair's name instead
// of dumping the object's bytes.
void PrintTo(const Pair& pair, std::ostream* os) { *os << pair.name; }

class BpsRoundTrip : public testing::TestWithParam<Pair> {};

TEST_P(BpsRoundTrip, AppliesExactly) {
    Bytes source, target;
    GetParam().make(source, target);
    const Bytes patch = mkselfpatch::makeBpsPatch(source, target).bytes;
    Bytes applied;
    const patch::Status status = applyPatch(patch, source, applied);
    ASSERT_TRUE(status.ok()) << status.error.reason;
    // EXPECT_TRUE on the comparison keeps the vectors' contents out of the failure message, which
    // EXPECT_EQ would print in part.
    EXPECT_TRUE(applied == target) << "the patched source differs from the target";
    EXPECT_LE(patch.size(), GetParam().maxPatch);
}

INSTANTIATE_TEST_SUITE_P(Pairs, BpsRoundTrip, testing::ValuesIn(pairs), [](const auto& test) {
    std::string name;
    // googletest accepts only letters, digits and underscores here, and the names must be unique:
    // "moved blocks" becomes moved_blocks. The cast is needed because isalnum is undefined for
    // negative char values.
    for (const char* c = test.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

// Random edits of every kind on random and on text-like files.
TEST(BpsDiffer, RandomEditsApplyExactly) {
    std::mt19937 rng(8);
    for (int round = 0; round < 40; ++round) {
        Bytes source = round % 2 ? text(1 + rng() % 20000, rng()) : randomBytes(rng() % 20000, rng());
        Bytes target = source;
        for (int edits = rng() % 12; edits-- > 0;) {
            // An empty target would make the modulus zero. With at = 0, n becomes 0 too and every
            // case below changes nothing, so a target once emptied stays empty for the round.
            const size_t at = target.empty() ? 0 : rng() % target.size();
            const size_t n = std::min<size_t>(1 + rng() % 300, target.size() - at);
            switch (rng() % 4) {
            case 0:  // new bytes
                for (size_t i = 0; i < n; ++i) target[at + i] = static_cast<uint8_t>(rng());
                break;
            case 1:  // bytes removed
                target.erase(target.begin() + at, target.begin() + at + n);
                break;
            case 2: {  // earlier bytes repeated
                // The bytes are copied out first because a vector must not insert a range of
                // itself. The copy ends at the insertion point, so it repeats back to back: at =
                // 10 with start 4 doubles bytes 4 to 9.
                const Bytes copy(target.begin() + rng() % (at + 1), target.begin() + at);
                target.insert(target.begin() + at, copy.begin(), copy.end());
                break;
            }
            default:  // a run
                target.insert(target.begin() + at, n, static_cast<uint8_t>(rng()));
            }
        }
        const Bytes patch = mkselfpatch::makeBpsPatch(source, target).bytes;
        Bytes applied;
        const patch::Status status = applyPatch(patch, source, applied);
        ASSERT_TRUE(status.ok()) << "round " << round << ": " << status.error.reason;
        ASSERT_TRUE(applied == target) << "round " << round;
    }
}

// The variable-length numbers at the edges of their byte counts, as the format defines them.
TEST(BpsWriter, NumbersTakeTheFormatsBytes) {
    // Each length begins where the shorter one ends: one byte covers 0 to 127, two cover 128 to
    // 16511 (128 + 16384 - 1), and three start at 16512. Thus 128 is 00 80, not 00 81.
    const struct { uint64_t value; Bytes bytes; } numbers[] = {
        {0, {0x80}}, {127, {0xFF}}, {128, {0x00, 0x80}}, {16511, {0x7F, 0xFF}}, {16512, {0x00, 0x00, 0x80}},
    };
    for (const auto& n : numbers) {
        mkselfpatch::BpsStream out;
        mkselfpatch::beginBps(out, n.value, 0);
        // The slice drops the four bytes of the magic and the last two, leaving the number under
        // test. That relies on the fields behind it taking one byte each, as zero does.
        EXPECT_EQ(Bytes(out.bytes.begin() + 4, out.bytes.end() - 2), n.bytes) << n.value;
        EXPECT_EQ(mkselfpatch::numberSize(n.value), n.bytes.size()) << n.value;
    }
}

}  // namespace
