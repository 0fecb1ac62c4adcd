/*
 * Walks one envelope of a channel from point to point. On the tick that reaches a point's x, the
 * output is its y and the slope to the next point is worked out. On the ticks between, the slope
 * is added to a 16.16 value whose upper half is the output. All progress lives in the channel, so
 * each call continues where the last one stopped.
 */
#include "player/envelope.h"

namespace player {

namespace {

// References into the channel, so one body serves both envelopes and its writes land in the
// channel's fields.
struct EnvelopeState {
    int32_t& tick;
    int32_t& point;
    int32_t& slope;
    int32_t& value;
    int32_t& out;
    uint8_t& done;
};

struct EnvelopeShape {
    const EnvelopePoint* points;
    int count;
    int sustain, loopStart, loopEnd;
    uint8_t type;
};

int32_t wrappingAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

}  // namespace

void envelopeStep(Channel& ch, const Instrument& ins, EnvelopeKind kind) {
    const bool volume = kind == EnvelopeKind::Volume;
    EnvelopeState s = volume ? EnvelopeState{ch.volEnvTick,  ch.volEnvPoint, ch.volEnvSlope,
                                             ch.volEnvValue, ch.volEnvOut,   ch.volEnvDone}
                             : EnvelopeState{ch.panEnvTick,  ch.panEnvPoint, ch.panEnvSlope,
                                             ch.panEnvValue, ch.panEnvOut,   ch.panEnvDone};
    // The point count comes from the file unchecked; the table has twelve points.
    const int points = volume ? ins.volPoints : ins.panPoints;
    const EnvelopeShape e =
        volume ? EnvelopeShape{ins.volEnvelope, points < EnvelopePoints ? points : EnvelopePoints,
                               ins.volSustain, ins.volLoopStart, ins.volLoopEnd, ins.volType}
               : EnvelopeShape{ins.panEnvelope, points < EnvelopePoints ? points : EnvelopePoints,
                               ins.panSustain, ins.panLoopStart, ins.panLoopEnd, ins.panType};

    ch.updateFlags |= volume ? VolumeChanged : PanChanged;
    if (s.done) return;

    int i = s.point;
    // Met after a loop start beyond the points in use: the value set there is held.
    if (i < 0 || i >= e.count) {
        s.out = s.value >> 16;
        s.tick = wrappingAdd(s.tick, 1);
        return;
    }
    if (s.tick != e.points[i].x) {
        s.value = wrappingAdd(s.value, s.slope);
        s.out = s.value >> 16;
        s.tick = wrappingAdd(s.tick, 1);
        return;
    }
    // Point i reached. A loop start is followed unless the jump would read beyond the stored
    // points (the start and, unless it is the last point in use, the point after it).
    if ((e.type & EnvelopeLoop) && i == e.loopEnd &&
        (e.loopStart + 1 < EnvelopePoints || e.loopStart == e.count - 1)) {
        i = e.loopStart;
        s.tick = e.points[i].x;
    }
    s.point = i;
    s.out = e.points[i].y;
    // Tested after the loop jump, so a loop from an earlier point to the last one keeps running.
    if (i == e.count - 1) {
        s.done = 1;
        return;
    }
    // The tick stays put, so the next call meets this point again and moves on once keyOff is set.
    if ((e.type & EnvelopeSustain) && i == e.sustain && !ch.keyOff) return;

    const EnvelopePoint& a = e.points[i];
    const EnvelopePoint& b = e.points[i + 1];
    s.value = int32_t(uint32_t(a.y) << 16);
    const int64_t dx = int64_t(b.x) - a.x;
    // From (0, 0) to (3, 64) the slope is 64 * 65536 / 3 = 1398101: outputs 0, 21, 42, then the
    // point's own 64.
    s.slope = dx == 0 ? 0 : int32_t(int64_t(int64_t(b.y) - a.y) * 65536 / dx);
    s.point = i + 1;
    s.tick = wrappingAdd(s.tick, 1);
}

}  // namespace player
