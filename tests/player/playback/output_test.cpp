// The output thread, start and stop against the virtual wave device. The sleep gate lets the
// thread run one 5 ms poll at a time, and the test moves the play position by hand, so every
// refill is seen as it happens.
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "platform/resource.h"
#include "platform/virtual_device.h"
#include "player/heap.h"
#include "player/playback/output.h"
#include "player/playback/playback.h"
#include "player/records.h"
#include "player/render.h"
#include "support/xm_writer.h"

namespace player {
namespace {

namespace vd = platform::virtual_device;
using Block = std::vector<uint8_t>;

// A two-channel song whose every block differs: a square wave that changes note every row,
// speed 1 (one row per 20 ms tick), `rows` rows.
xmtest::Module toneSong(uint16_t rows) {
    xmtest::Module m;
    m.channels = 2;
    m.tempo = 1;
    xmtest::SampleData s;
    for (int i = 0; i < 32; ++i) s.frames.push_back(i < 16 ? 12000 : -12000);
    s.type = 1 | 0x10;  // forward loop, 16-bit
    s.loopStart = 0;
    s.loopLength = 64;
    xmtest::Instrument ins;
    ins.samples = {s};
    m.instruments = {ins};
    xmtest::Pattern p;
    p.rows = rows;
    for (int r = 0; r < rows; ++r) {
        p.cells.push_back({uint8_t(40 + r % 24), 1, 0, 0, 0});
        p.cells.push_back({uint8_t(r % 4 == 0 ? 30 + r % 12 : 0), uint8_t(r % 4 == 0), 0, 0, 0});
    }
    m.patterns = {p};
    return m;
}

Block waveBlock(uint32_t k) {
    const uint8_t* base = reinterpret_cast<const uint8_t*>(WaveBuffer) + k * BlockBytes;
    return Block(base, base + BlockBytes);
}

bool silent(const Block& b) {
    for (uint8_t v : b)
        if (v != 0) return false;
    return true;
}

// The blocks the player should produce, rendered without device or thread.
std::vector<Block> reference(const std::vector<uint8_t>& bytes, int blocks, bool noLoop = false) {
    std::vector<Block> out;
    playerState.nextBlock = 0;
    EXPECT_TRUE(PlayerLoadSong(MemorySource, bytes.data(), bytes.size(), noLoop, false));
    for (int i = 0; i < blocks; ++i) {
        const uint32_t k = playerState.nextBlock;
        if (!FillBlock()) break;
        out.push_back(waveBlock(k));
    }
    ReleasePlayback();
    return out;
}

class Output : public ::testing::Test {
protected:
    void SetUp() override {
        vd::reset();
        vd::closeSleepGate();
        PlayerSetVolume(64);
    }
    void TearDown() override {
        vd::openSleepGate();
        PlayerStop();
        vd::reset();
    }

    bool start(const std::vector<uint8_t>& bytes, uint32_t flags = PLAY_MEMORY) {
        const bool started = PlayerStart(bytes.data(), bytes.size(), flags);
        // The thread comes to its first poll and waits there.
        if (started) {
            EXPECT_TRUE(vd::waitForSleeper());
        }
        return started;
    }

    // Moves the play position on and lets the thread poll until it has caught up, checking
    // that each poll refills at most one block; returns the blocks refilled, in order.
    std::vector<Block> playTo(uint32_t bytes) {
        position = bytes;
        vd::setPosition(bytes);
        const uint32_t target = (bytes / BlockBytes) % Blocks;
        std::vector<Block> filled;
        for (int poll = 0; poll < 40 && playerState.nextBlock != target; ++poll) {
            const uint32_t before = playerState.nextBlock;
            EXPECT_TRUE(vd::stepSleeps(1));
            const uint32_t after = playerState.nextBlock;
            if (after != before) {
                EXPECT_EQ(after, (before + 1) % Blocks) << "one block per poll";
                filled.push_back(waveBlock(before));
            }
        }
        EXPECT_EQ(playerState.nextBlock, target);
        return filled;
    }

    void expectIdle() {
        EXPECT_FALSE(outputThread.exists());
        EXPECT_FALSE(outputDevice.isOpen());
        EXPECT_FALSE(vd::isOpen());
        EXPECT_FALSE(PlayerHeapExists());
        EXPECT_EQ(playerState.nextBlock, 0u);
        EXPECT_EQ(playerState.ringIndex, 0);
        for (const BlockInfo& e : playerState.blockInfo) {
            EXPECT_EQ(e.levels, 0u);
            EXPECT_EQ(e.timeMs, 0u);
        }
    }

    uint32_t position = 0;
};

TEST_F(Output, PrefillsAllSixteenBlocksBeforeTheDeviceStarts) {
    const auto bytes = xmtest::write(toneSong(64));
    const auto expected = reference(bytes, Blocks + 1);
    ASSERT_TRUE(start(bytes));
    EXPECT_TRUE(vd::isPlaying());
    std::vector<uint8_t> played = vd::bufferAtPlay();
    ASSERT_EQ(played.size(), WaveBytes);
    for (uint32_t k = 0; k < Blocks; ++k) {
        EXPECT_FALSE(silent(expected[k]));
        EXPECT_TRUE(std::equal(expected[k].begin(), expected[k].end(),
                               played.begin() + k * BlockBytes))
            << "block " << k;
    }
    EXPECT_EQ(playerState.nextBlock, 0u);
}

TEST_F(Output, RefillsOnlyWhenThePositionMovesOnOneBlockPerPoll) {
    const auto bytes = xmtest::write(toneSong(64));
    const auto expected = reference(bytes, 80);
    ASSERT_TRUE(start(bytes));

    // The device still plays block 0: polls refill nothing.
    ASSERT_TRUE(vd::stepSleeps(10));
    EXPECT_EQ(playerState.nextBlock, 0u);
    EXPECT_EQ(waveBlock(0), expected[0]);

    // Each move: where the device now is, and how many blocks it left behind. The byte count
    // keeps growing as the buffer loops; only its block bits count.
    struct Move {
        uint32_t bytes;
        size_t refills;
    } moves[] = {
        {BlockBytes + 100, 1},          // into block 1: block 0 is refilled
        {BlockBytes * 2 - 1, 0},        // still block 1
        {BlockBytes * 6, 5},            // five behind: blocks 1..5, one per poll
        {BlockBytes * 6 + 19200, 4},    // a 100 ms hold: 4.7 blocks played meanwhile
        {WaveBytes + BlockBytes * 2, 8},  // over the end of the buffer into its next loop
        {WaveBytes * 3 + BlockBytes * 3, 1},
    };
    size_t done = Blocks;
    for (const Move& m : moves) {
        const auto filled = playTo(m.bytes);
        ASSERT_EQ(filled.size(), m.refills) << "to " << m.bytes;
        for (const Block& b : filled) EXPECT_EQ(b, expected[done++]) << "to " << m.bytes;
        EXPECT_EQ(playerState.ringIndex, (done - Blocks) % Blocks);
    }
}

TEST_F(Output, StopEndsTheThreadAndReleasesEverything) {
    const auto bytes = xmtest::write(toneSong(64));
    for (bool paused : {false, true}) {
        ASSERT_TRUE(start(bytes));
        playTo(BlockBytes * 3);
        if (paused) PlayerPause();
        playTo(BlockBytes * 5);
        vd::openSleepGate();
        PlayerStop();
        expectIdle();
        EXPECT_EQ(PlayerGetTime(), 0u);
        EXPECT_EQ(PlayerGetLevels(), 0u);
        PlayerStop();  // harmless when idle
        expectIdle();
        vd::closeSleepGate();
    }
}

TEST_F(Output, SongPlayedOnceEndsFromTheThreadAndTheNextStartOrStopAwaitsIt) {
    // 32 rows of 20 ms: about 30 blocks, so the end comes after the pre-fill.
    const auto bytes = xmtest::write(toneSong(32));
    const auto expected = reference(bytes, 100, true);
    ASSERT_LT(expected.size(), 40u);
    Block prefill;
    for (uint32_t k = 0; k < Blocks; ++k)
        prefill.insert(prefill.end(), expected[k].begin(), expected[k].end());

    for (bool thenStart : {false, true}) {
        vd::closeSleepGate();
        ASSERT_TRUE(start(bytes, PLAY_MEMORY | PLAY_NO_LOOP));
        std::vector<Block> filled;
        for (uint32_t at = BlockBytes; vd::isOpen() && at < 60 * BlockBytes; at += BlockBytes) {
            vd::setPosition(at);
            for (int poll = 0; poll < 3 && vd::isOpen(); ++poll) {
                const uint32_t before = playerState.nextBlock;
                vd::stepSleeps(1);
                if (vd::isOpen() && playerState.nextBlock != before)
                    filled.push_back(waveBlock(before));
            }
        }
        EXPECT_FALSE(vd::isOpen());
        EXPECT_EQ(filled.size(), expected.size() - Blocks);
        for (size_t i = 0; i < filled.size(); ++i) EXPECT_EQ(filled[i], expected[Blocks + i]);
        // The ended thread's handle is still held; the next start or stop awaits it.
        EXPECT_TRUE(outputThread.exists());
        EXPECT_FALSE(PlayerHeapExists());

        vd::openSleepGate();
        if (thenStart) {
            ASSERT_TRUE(PlayerStart(bytes.data(), bytes.size(), PLAY_MEMORY | PLAY_NO_LOOP));
            EXPECT_TRUE(vd::isPlaying());
            EXPECT_EQ(vd::bufferAtPlay(), prefill);
        }
        PlayerStop();
        expectIdle();
    }
}

TEST_F(Output, SongThatEndsDuringThePrefillFailsTheStart) {
    const auto bytes = xmtest::write(toneSong(4));
    EXPECT_FALSE(PlayerStart(bytes.data(), bytes.size(), PLAY_MEMORY | PLAY_NO_LOOP));
    expectIdle();
    // Looping, the same song plays.
    EXPECT_TRUE(start(bytes));
}

TEST_F(Output, SecondStartReplacesTheFirst) {
    const auto first = xmtest::write(toneSong(64));
    auto other = toneSong(48);
    other.patterns[0].cells[0].note = 60;
    const auto second = xmtest::write(other);
    const auto expected = reference(second, Blocks);

    ASSERT_TRUE(start(first));
    playTo(BlockBytes * 2);
    vd::openSleepGate();  // the first thread must be able to end
    ASSERT_TRUE(PlayerStart(second.data(), second.size(), PLAY_MEMORY));
    // The virtual device opens once at a time: the first was closed before the second opened.
    EXPECT_EQ(vd::openCount(), 2);
    Block all;
    for (const Block& b : expected) all.insert(all.end(), b.begin(), b.end());
    EXPECT_EQ(vd::bufferAtPlay(), all);
}

TEST_F(Output, FailedStartsLeaveThePlayerIdle) {
    const auto good = xmtest::write(toneSong(64));
    auto broken = toneSong(64);
    broken.channels = 0;
    const auto refused = xmtest::write(broken);
    const std::vector<uint8_t> truncatedHeader(good.begin(), good.begin() + 40);

    struct Case {
        const char* what;
        const void* source;
        size_t size;
        uint32_t flags;
        bool deviceRefuses;
    } cases[] = {
        {"null source", nullptr, 0, PLAY_MEMORY, false},
        {"refused module", refused.data(), refused.size(), PLAY_MEMORY, false},
        {"module cut short", truncatedHeader.data(), truncatedHeader.size(), PLAY_MEMORY, false},
        {"missing file", "/nonexistent/music.xm", 0, PLAY_FILE, false},
        {"missing resource", "NOSUCH", 0x4000, 0, false},
        {"no device", good.data(), good.size(), PLAY_MEMORY, true},
    };
    for (const Case& c : cases) {
        // Each case interrupts a song that plays.
        vd::openSleepGate();
        ASSERT_TRUE(PlayerStart(good.data(), good.size(), PLAY_MEMORY)) << c.what;
        vd::refuseOpen(c.deviceRefuses);
        EXPECT_FALSE(PlayerStart(c.source, c.size, c.flags)) << c.what;
        expectIdle();
        vd::refuseOpen(false);
    }
}

TEST_F(Output, FileAndResourceSourcesPlayLikeMemory) {
    const auto bytes = xmtest::write(toneSong(64));
    const auto expected = reference(bytes, Blocks + 2);
    Block all;
    for (uint32_t k = 0; k < Blocks; ++k)
        all.insert(all.end(), expected[k].begin(), expected[k].end());

    const std::string path = ::testing::TempDir() + "output_test_song.xm";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    // Neither PLAY_MEMORY nor PLAY_FILE: a resource, named by the source, of the module given
    // in place of the size.
    constexpr uintptr_t module = 0x4000;
    platform::addDataResource(module, "MUSIC", {bytes.data(), uint32_t(bytes.size())});

    struct Case {
        const char* what;
        const void* source;
        uintptr_t size;
        uint32_t flags;
    } cases[] = {
        {"file", path.c_str(), 0, PLAY_FILE},
        {"resource", "MUSIC", module, 0},
        {"resource, other bits set", "MUSIC", module, 4 | 32},
    };
    for (const Case& c : cases) {
        vd::openSleepGate();
        ASSERT_TRUE(PlayerStart(c.source, c.size, c.flags)) << c.what;
        EXPECT_EQ(vd::bufferAtPlay(), all) << c.what;
    }
    // The file is not needed once the start is over.
    PlayerStop();
    ASSERT_TRUE(PlayerStart(path.c_str(), 0, PLAY_FILE));
    std::remove(path.c_str());
    vd::closeSleepGate();
    ASSERT_TRUE(vd::waitForSleeper());
    const auto filled = playTo(BlockBytes * 2);
    ASSERT_EQ(filled.size(), 2u);
    EXPECT_EQ(filled[0], expected[Blocks]);
    EXPECT_EQ(filled[1], expected[Blocks + 1]);
}

TEST_F(Output, PauseGivesSilenceAndResumeGoesOnFromTheSameTick) {
    const auto bytes = xmtest::write(toneSong(64));
    const auto expected = reference(bytes, 60);
    ASSERT_TRUE(start(bytes));
    std::vector<Block> played = playTo(BlockBytes * 4);  // blocks 16..19 of the song
    const uint32_t timeBefore = PlayerGetTime();
    const uint8_t ringBefore = playerState.ringIndex;
    EXPECT_NE(timeBefore, 0u);

    PlayerPause();
    for (const Block& b : playTo(BlockBytes * 9)) EXPECT_TRUE(silent(b));
    EXPECT_EQ(PlayerGetTime(), timeBefore);
    EXPECT_EQ(playerState.ringIndex, ringBefore);

    PlayerResume();
    for (const Block& b : playTo(BlockBytes * 14)) played.push_back(b);
    ASSERT_EQ(played.size(), 9u);
    for (size_t i = 0; i < played.size(); ++i) EXPECT_EQ(played[i], expected[Blocks + i]) << i;
    EXPECT_GT(PlayerGetTime(), timeBefore);
}

TEST_F(Output, StartPausedPrefillsSilenceAndHoldsTheSong) {
    const auto bytes = xmtest::write(toneSong(64));
    const auto expected = reference(bytes, 4);
    ASSERT_TRUE(start(bytes, PLAY_MEMORY | PLAY_PAUSED));
    EXPECT_EQ(vd::bufferAtPlay(), Block(WaveBytes, 0));
    EXPECT_EQ(PlayerGetTime(), 0u);
    PlayerResume();
    const auto filled = playTo(BlockBytes * 3);
    ASSERT_EQ(filled.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(filled[i], expected[i]);
}

TEST_F(Output, VolumeZeroSilencesAndSixtyFourRestoresAcrossStarts) {
    const auto bytes = xmtest::write(toneSong(64));
    const auto expected = reference(bytes, Blocks);
    Block all;
    for (const Block& b : expected) all.insert(all.end(), b.begin(), b.end());

    PlayerSetVolume(0);
    ASSERT_TRUE(start(bytes));
    EXPECT_EQ(vd::bufferAtPlay(), Block(WaveBytes, 0));
    vd::openSleepGate();
    PlayerStop();
    vd::closeSleepGate();

    PlayerSetVolume(64);
    ASSERT_TRUE(start(bytes));
    EXPECT_EQ(vd::bufferAtPlay(), all);
}

TEST_F(Output, CallerMayFreeItsMemoryRightAfterTheStart) {
    const auto bytes = xmtest::write(toneSong(64));
    const auto expected = reference(bytes, 40);
    auto copy = std::make_unique<std::vector<uint8_t>>(bytes);
    ASSERT_TRUE(start(*copy));
    // Under AddressSanitizer any later read of the freed block fails the test.
    std::fill(copy->begin(), copy->end(), 0xEE);
    copy.reset();
    auto filled = playTo(BlockBytes * 8);
    for (const Block& b : playTo(WaveBytes + BlockBytes * 4)) filled.push_back(b);
    ASSERT_EQ(filled.size(), 20u);
    for (size_t i = 0; i < filled.size(); ++i) EXPECT_EQ(filled[i], expected[Blocks + i]);
    EXPECT_NE(PlayerGetLevels(), 0u);
}

}  // namespace
}  // namespace player
