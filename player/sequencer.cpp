#include "player/sequencer.h"

#include "player/effect_steps.h"
#include "player/effects.h"
#include "player/envelope.h"
#include "player/voice.h"

namespace player {

namespace {

// The cells of a pattern without rows: never read from the pattern, it plays one empty row.
constexpr int MaxChannels = 64;
const PatternCell emptyRow[MaxChannels] = {};

bool isNote(uint8_t note) { return note >= 1 && note <= 96; }

// The channel's latched instrument; one beyond the module's instruments is the empty one.
const Instrument& instrumentOf(const Channel& ch) {
    const int count = song.instrumentCount & 0xFF;
    return ch.instrument < count ? song.instrumentTable[ch.instrument] : emptyInstrument;
}

// The sample that the instrument maps the latched note to, or the empty sample.
Sample& sampleOf(const Instrument& ins, uint8_t note) {
    const uint8_t slot = ins.keymap[note];
    Sample* sample = slot < 16 ? ins.samples[slot] : nullptr;
    return sample ? *sample : emptySample;
}

void stepEnvelopes(Channel& ch, const Instrument& ins) {
    if (ins.volType & EnvelopeOn) envelopeStep(ch, ins, EnvelopeKind::Volume);
    if (ins.panType & EnvelopeOn) envelopeStep(ch, ins, EnvelopeKind::Panning);
}

void fadeOut(Channel& ch, const Instrument& ins) {
    ch.fadeout = ch.fadeout > ins.fadeout ? ch.fadeout - ins.fadeout : 0;
}

// A new instrument number: volume, panning, envelopes and fade-out from the start.
void resetInstrument(Channel& ch, const Sample& sample) {
    ch.volume = sample.volume;
    ch.panning = sample.panning;
    ch.volEnvOut = 64;
    ch.panEnvOut = 32;
    restartEnvelopes(ch);
    ch.updateFlags |= VolumeChanged | PanChanged;
}

const PatternCell* rowCells(const PatternEntry& pattern, int row) {
    return pattern.rows ? pattern.cells + row * song.channelCount : emptyRow;
}

}  // namespace

void rowStep(const PatternCell* cells) {
    int rowJumps = 0;
    for (int c = 0; c < song.channelCount; ++c) {
        Channel& ch = song.channelArray[c];
        const PatternCell& cell = cells[c];
        // Tone portamento slides to the cell's note with the instrument and note already playing.
        const bool tonePorta =
            cell.effect == EffectTonePorta || cell.effect == EffectTonePortaVolSlide;
        if (!tonePorta) {
            if (cell.instrument) ch.instrument = uint8_t(cell.instrument - 1);
            if (isNote(cell.note)) ch.note = uint8_t(cell.note - 1);
        }
        const Instrument& ins = instrumentOf(ch);
        Sample& sample = sampleOf(ins, ch.note);
        EffectContext ctx{ch, cell, sample, ins, rowJumps, ch.period, ch.volume, ch.panning};

        // The offset tremolo gave on the last tick stays in the volume once tremolo stops.
        if (cell.effect != EffectTremolo && ch.lastEffect == EffectTremolo) {
            ch.volume += ch.volumeDelta;
        }
        ch.lastEffect = cell.effect;
        ch.volumeDelta = ch.periodDelta = 0;
        ch.updateFlags = FreqChanged | VolumeChanged;

        if (isNote(cell.note)) {
            const int realNote = ((cell.note + sample.relativeNote) & 0xFF) - 1;
            ch.realNote = uint8_t(realNote);
            ch.notePeriod = periodForNote(realNote, sample);
            if (!tonePorta) ch.period = ch.notePeriod;
            ch.updateFlags |= Trigger;
        }
        if (cell.instrument) resetInstrument(ch, sample);
        firstTickVolumeColumn(ctx);
        if (cell.note >= 97 || cell.effect == EffectKeyOff) ch.keyOff = 1;

        stepEnvelopes(ch, ins);
        // Without a volume envelope a release silences the note at once.
        if (!(ins.volType & EnvelopeOn) && ch.keyOff) ch.volEnvOut = 0;
        if (ch.keyOff) fadeOut(ch, ins);

        firstTickEffect(ctx);
        finalizeVoice(ch, sample, ins);
    }
}

void tickStep(const PatternCell* cells) {
    int rowJumps = 0;
    for (int c = 0; c < song.channelCount; ++c) {
        Channel& ch = song.channelArray[c];
        const Instrument& ins = instrumentOf(ch);
        Sample& sample = sampleOf(ins, ch.note);
        EffectContext ctx{ch, cells[c], sample, ins, rowJumps, ch.period, ch.volume, ch.panning};

        ch.volumeDelta = ch.periodDelta = 0;
        ch.updateFlags = 0;
        stepEnvelopes(ch, ins);
        if (ch.keyOff) {
            fadeOut(ch, ins);
            ch.updateFlags |= VolumeChanged;
        }
        laterTickVolumeColumn(ctx);
        laterTickEffect(ctx);
        finalizeVoice(ch, sample, ins);
    }
}

bool advanceTick() {
    if (song.tick == 0) {
        // A pending order position beyond the song: the last row has been played.
        if (song.pendingOrder >= song.songLength) {
            if (playerState.noLoop) return false;
            song.pendingOrder = song.restartPosition < song.songLength ? song.restartPosition : 0;
        }
        if (song.pendingOrder >= 0) song.orderIndex = song.pendingOrder;
        if (song.pendingRow >= 0) song.row = song.pendingRow;
        song.pendingOrder = song.pendingRow = -1;

        const PatternEntry& pattern = song.patternTable[song.orderTable[song.orderIndex]];
        // A break or loop row beyond this pattern's rows starts it from the top.
        if (song.row >= pattern.rows) song.row = 0;
        rowStep(rowCells(pattern, song.row));

        if (song.pendingRow < 0) {
            if (song.row + 1 < pattern.rows) {
                song.pendingRow = song.row + 1;
            } else {
                song.pendingOrder = song.orderIndex + 1;
                song.pendingRow = 0;
            }
        }
    } else {
        const PatternEntry& pattern = song.patternTable[song.orderTable[song.orderIndex]];
        tickStep(rowCells(pattern, song.row));
    }
    if (++song.tick >= song.speed + song.patternDelayTicks) {
        song.tick = 0;
        song.patternDelayTicks = 0;
    }
    return true;
}

}  // namespace player
