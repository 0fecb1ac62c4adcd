// Effects that steer the song: they only schedule the next row and order position, or change
// the row's length; the sequencer takes them when the next row starts.
#include "player/effects_internal.h"

namespace player {

// B: row 0 of order position p (0 when p lies beyond the song).
void positionJump(EffectContext& ctx) {
    const uint8_t p = ctx.cell.effectParam;
    song.pendingRow = 0;
    song.pendingOrder = p < song.songLength ? p : 0;
    ++ctx.rowJumps;
}

// D: row 10x + y of the next order position, or of the jump's one when B came earlier in the
// row. From the last order position it continues at 0, even when the song plays once.
void patternBreak(EffectContext& ctx) {
    const uint8_t p = ctx.cell.effectParam;
    song.pendingRow = 10 * (p >> 4) + (p & 0xF);
    if (ctx.rowJumps) return;
    song.pendingOrder = song.orderIndex + 1 < song.songLength ? song.orderIndex + 1 : 0;
}

// F: below 32 ticks per row, from 32 on beats per minute.
void setSpeedOrTempo(EffectContext& ctx) {
    const uint8_t p = ctx.cell.effectParam;
    if (p < 32) {
        song.speed = p;
    } else {
        setTempo(p);
    }
}

// E6y: y = 0 marks the loop start; otherwise back to it y times.
void patternLoop(EffectContext& ctx) {
    Channel& ch = ctx.channel;
    const uint8_t y = ctx.cell.effectParam & 0xF;
    if (!y) {
        ch.loopRow = song.row;
        return;
    }
    if (!ch.loopCount) {
        ch.loopCount = y;
    } else if (--ch.loopCount == 0) {
        return;
    }
    song.pendingRow = ch.loopRow;
}

// EEy: the row lasts y more times its speed.
void patternDelay(EffectContext& ctx) {
    song.patternDelayTicks = (ctx.cell.effectParam & 0xF) * song.speed;
}

}  // namespace player
