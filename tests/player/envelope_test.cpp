#include "player/envelope.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace player {
namespace {

std::unique_ptr<Instrument> volumeEnvelope(std::vector<EnvelopePoint> points, uint8_t type) {
    auto ins = std::make_unique<Instrument>();
    for (size_t i = 0; i < points.size(); ++i) ins->volEnvelope[i] = points[i];
    ins->volPoints = uint8_t(points.size());
    ins->volType = type;
    return ins;
}

std::vector<int32_t> outputs(Channel& ch, const Instrument& ins, int steps) {
    std::vector<int32_t> out;
    for (int i = 0; i < steps; ++i) {
        ch.updateFlags = 0;
        envelopeStep(ch, ins, EnvelopeKind::Volume);
        EXPECT_EQ(ch.updateFlags, VolumeChanged);
        out.push_back(ch.volEnvOut);
    }
    return out;
}

TEST(Envelope, FollowsTheLineRoundedDownAndFinishesAtTheLastPoint) {
    const auto ins = volumeEnvelope({{0, 64}, {10, 0}}, EnvelopeOn);
    Channel ch{};
    EXPECT_EQ(outputs(ch, *ins, 11),
              (std::vector<int32_t>{64, 57, 51, 44, 38, 32, 25, 19, 12, 6, 0}));
    EXPECT_EQ(ch.volEnvDone, 1);
    EXPECT_EQ(outputs(ch, *ins, 3), (std::vector<int32_t>{0, 0, 0}));
}

TEST(Envelope, PanningEnvelopeUsesItsOwnStateAndFlag) {
    Instrument ins{};
    ins.panEnvelope[0] = {0, 0};
    ins.panEnvelope[1] = {2, 64};
    ins.panPoints = 2;
    ins.panType = EnvelopeOn;
    Channel ch{};
    ch.volEnvOut = 99;
    std::vector<int32_t> out;
    for (int i = 0; i < 3; ++i) {
        ch.updateFlags = 0;
        envelopeStep(ch, ins, EnvelopeKind::Panning);
        EXPECT_EQ(ch.updateFlags, PanChanged);
        out.push_back(ch.panEnvOut);
    }
    EXPECT_EQ(out, (std::vector<int32_t>{0, 32, 64}));
    EXPECT_EQ(ch.panEnvDone, 1);
    EXPECT_EQ(ch.volEnvOut, 99);
    EXPECT_EQ(ch.volEnvTick, 0);
}

TEST(Envelope, SustainHoldsUntilKeyOff) {
    const auto ins =
        volumeEnvelope({{0, 64}, {2, 32}, {4, 0}}, EnvelopeOn | EnvelopeSustain);
    ins->volSustain = 1;
    Channel ch{};
    EXPECT_EQ(outputs(ch, *ins, 6), (std::vector<int32_t>{64, 48, 32, 32, 32, 32}));
    ch.keyOff = 1;
    EXPECT_EQ(outputs(ch, *ins, 3), (std::vector<int32_t>{32, 16, 0}));
    EXPECT_EQ(ch.volEnvDone, 1);
}

TEST(Envelope, LoopEndShowsTheLoopStartAndASustainThereDoesNotHold) {
    const auto ins = volumeEnvelope({{0, 0}, {2, 40}, {4, 20}, {6, 0}},
                                    EnvelopeOn | EnvelopeSustain | EnvelopeLoop);
    ins->volLoopStart = 1;
    ins->volLoopEnd = 2;
    ins->volSustain = 2;
    Channel ch{};
    // 0, 20, 40 (point 1), 30, then point 2 jumps back to point 1: 40, 30, 40 ...
    EXPECT_EQ(outputs(ch, *ins, 9), (std::vector<int32_t>{0, 20, 40, 30, 40, 30, 40, 30, 40}));
    EXPECT_EQ(ch.volEnvDone, 0);
}

TEST(Envelope, SustainAtTheLoopStartHoldsAfterTheJump) {
    const auto ins = volumeEnvelope({{0, 0}, {2, 40}, {4, 20}, {6, 0}},
                                    EnvelopeOn | EnvelopeSustain | EnvelopeLoop);
    ins->volLoopStart = 1;
    ins->volLoopEnd = 2;
    ins->volSustain = 1;
    Channel ch{};
    EXPECT_EQ(outputs(ch, *ins, 5), (std::vector<int32_t>{0, 20, 40, 40, 40}));
    ch.keyOff = 1;
    // Released: on to point 2, whose loop sends it back to point 1, which no longer holds.
    EXPECT_EQ(outputs(ch, *ins, 4), (std::vector<int32_t>{40, 30, 40, 30}));
}

TEST(Envelope, LoopStartBeyondThePointsInUseJumpsThereAndHoldsItsValue) {
    // Three points in use; the loop at point 1 jumps to stored point 5, which shows its y, and
    // the envelope, now past its points in use, holds that value.
    auto ins = volumeEnvelope({{0, 64}, {4, 32}, {8, 0}}, EnvelopeOn | EnvelopeLoop);
    ins->volEnvelope[5] = {20, 50};
    ins->volEnvelope[6] = {30, 10};
    ins->volLoopStart = 5;
    ins->volLoopEnd = 1;
    Channel ch{};
    EXPECT_EQ(outputs(ch, *ins, 8), (std::vector<int32_t>{64, 56, 48, 40, 50, 50, 50, 50}));
    EXPECT_EQ(ch.volEnvDone, 0);
    EXPECT_EQ(ch.volEnvPoint, 6);
    EXPECT_EQ(ch.volEnvTick, 24);
}

TEST(Envelope, OddShapesStayInsideThePointTable) {
    // Equal x: slope 0 and no division by zero; a point count beyond the table and a loop start
    // beyond the twelve stored points are not followed outside them.
    auto ins = volumeEnvelope({{0, 64}, {0, 32}, {5, 0}}, EnvelopeOn | EnvelopeLoop);
    ins->volPoints = 200;
    ins->volLoopEnd = 0;
    ins->volLoopStart = 150;
    Channel ch{};
    const auto out = outputs(ch, *ins, 40);
    EXPECT_EQ(out[0], 64);
    for (int32_t v : out) EXPECT_EQ(v, 64);

    auto last = volumeEnvelope({{0, 64}, {2, 32}, {4, 0}}, EnvelopeOn | EnvelopeLoop);
    last->volLoopStart = 11;  // stored, but the point after it is not
    last->volLoopEnd = 1;
    Channel c3{};
    EXPECT_EQ(outputs(c3, *last, 6), (std::vector<int32_t>{64, 48, 32, 16, 0, 0}));

    auto steep = volumeEnvelope({{0, 0}, {1, 65535}, {2, 0}}, EnvelopeOn);
    Channel c2{};
    outputs(c2, *steep, 4);
    EXPECT_EQ(c2.volEnvDone, 1);
    EXPECT_EQ(c2.volEnvOut, 0);
}

}  // namespace
}  // namespace player
