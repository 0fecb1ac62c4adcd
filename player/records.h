// The music player's records: plain data that the loader fills, the sequencer and the effects
// update, and the mixer plays. The player is one global instance; everything except the song
// and player-wide state lives in the private heap and is released as a whole.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace player {

constexpr int OutputRate = 48000;  // frames per second

// One sample, in the layout of the file's sample header bytes 0..18 (the type byte's place holds
// is16Bit, the first name byte's place loopType) but filled field by field from the adjusted
// header values, followed in the same heap block by the decoded frames: one guard frame in
// front, `length` frames, then three guard frames.
struct Sample {
    uint32_t length;      // frames
    uint32_t loopStart;   // frames
    uint32_t loopLength;  // frames
    uint8_t volume;       // 0..64 as stored
    int8_t finetune;      // 1/128 semitone
    uint8_t is16Bit;
    uint8_t panning;      // 0..255 as stored
    int8_t relativeNote;
    uint8_t packing;      // 0xAD: 4-bit delta-table packing
    uint8_t loopType;     // 0 none, 1 forward, 2 ping-pong, 3 as stored

    static constexpr uint32_t FramesInFront = 1;
    static constexpr uint32_t FramesBehind = 3;
    // Bytes of the heap block for a sample of `length` frames.
    static constexpr size_t blockSize(uint32_t length) {
        return sizeof(Sample) + (size_t(length) + FramesInFront + FramesBehind) * sizeof(int16_t);
    }
    // Frame 0; data()[-1] is the front guard, data()[length .. length + 2] the guards behind.
    int16_t* data() { return reinterpret_cast<int16_t*>(this + 1) + FramesInFront; }
    const int16_t* data() const {
        return reinterpret_cast<const int16_t*>(this + 1) + FramesInFront;
    }
};
constexpr size_t SampleHeaderBytes = 19;
static_assert(offsetof(Sample, loopType) == SampleHeaderBytes - 1, "sample header layout");
static_assert(sizeof(Sample) % alignof(int16_t) == 0, "frames follow the record");

// The all-zero sample that stands in wherever an instrument maps a note to no sample.
extern Sample& emptySample;

struct PatternCell {
    uint8_t note;  // 0 none, 1..96 C-0..B-7, 97 and above key off
    uint8_t instrument;
    uint8_t volumeColumn;
    uint8_t effect;
    uint8_t effectParam;
};
static_assert(sizeof(PatternCell) == 5, "cells are five bytes");

struct PatternEntry {
    uint16_t rows;
    uint16_t packedSize;  // 0: the pattern has no data
    PatternCell* cells;   // rows x channelCount, row after row
};

struct EnvelopePoint {
    uint16_t x;  // ticks
    uint16_t y;  // volume 0..64, or panning 0..64 with 32 the centre
};

// Envelope type bits (volType, panType).
constexpr uint8_t EnvelopeOn = 1, EnvelopeSustain = 2, EnvelopeLoop = 4;
constexpr int EnvelopePoints = 12;

// An instrument. The fields from keymap to fadeout have the layout of the instrument header's
// bytes 33..240 and are filled by one read.
struct Instrument {
    Sample* samples[16];
    uint8_t keymap[96];
    EnvelopePoint volEnvelope[EnvelopePoints];
    EnvelopePoint panEnvelope[EnvelopePoints];
    uint8_t volPoints;
    uint8_t panPoints;
    uint8_t volSustain;
    uint8_t volLoopStart;
    uint8_t volLoopEnd;
    uint8_t panSustain;
    uint8_t panLoopStart;
    uint8_t panLoopEnd;
    uint8_t volType;
    uint8_t panType;
    uint8_t vibType;
    uint8_t vibSweep;
    uint8_t vibDepth;
    uint8_t vibRate;
    uint16_t fadeout;  // file value doubled
};
// The all-zero instrument that stands in for an instrument number beyond the module's count.
extern const Instrument emptyInstrument;

constexpr size_t InstrumentHeaderBytes = 208;  // keymap .. fadeout
static_assert(offsetof(Instrument, fadeout) + sizeof(uint16_t) - offsetof(Instrument, keymap) ==
                  InstrumentHeaderBytes,
              "instrument header copy");

struct Voice;

// updateFlags bits of a channel: what finalizeVoice recomputes this tick.
constexpr uint8_t FreqChanged = 1, VolumeChanged = 2, PanChanged = 4, Trigger = 8;

struct Channel {
    uint8_t note;  // latched note 0..95
    uint8_t updateFlags;
    uint8_t instrument;  // latched instrument, 0-based
    Voice* voice;        // the voice of the pair that carries the current note
    int32_t period;
    int32_t volume;
    int32_t volumeDelta;
    int32_t periodDelta;
    int32_t panning;
    int32_t volEnvTick;
    int32_t volEnvPoint;
    int32_t volEnvSlope;
    int32_t panEnvTick;
    int32_t panEnvPoint;
    int32_t panEnvSlope;
    int32_t autoVibSweep;
    int32_t autoVibPos;
    uint8_t keyOff;
    uint8_t volEnvDone;
    uint8_t panEnvDone;
    int32_t volEnvValue;
    int32_t volEnvOut;
    int32_t fadeout;
    int32_t panEnvValue;
    int32_t panEnvOut;
    int32_t notePeriod;
    int32_t sampleOffsetMem;
    int32_t portaTarget;
    uint8_t loopCount;
    int32_t loopRow;
    uint8_t realNote;
    uint8_t lastEffect;
    uint8_t portaDownMem;
    uint8_t portaUpMem;
    uint8_t xfinePortaDownMem;
    uint8_t xfinePortaUpMem;
    uint8_t volSlideMem;
    uint8_t panSlideMem;
    uint8_t retrigVolMode;
    uint8_t retrigInterval;
    uint8_t tonePortaSpeed;
    uint8_t vibratoPos;
    uint8_t vibratoSpeed;
    uint8_t vibratoDepth;
    uint8_t tremoloPos;
    uint8_t tremoloSpeed;
    uint8_t tremoloDepth;
    uint8_t tremorCounter;
    uint8_t tremorOn;
    uint8_t tremorOff;
    uint8_t waveControl;  // low nibble vibrato waveform, high nibble tremolo waveform
    int8_t fineVolSlideMem;
    uint8_t finePortaUpMem;
    uint8_t finePortaDownMem;
};

struct Voice {
    // finalVolume .. rampLeftStep: the group a voice switch copies to the partner voice.
    int32_t finalVolume;  // 0..128
    int32_t finalPan;     // 0..255
    int32_t startOffset;
    int32_t gainRight;  // 0..128, gain gainRight / 255
    int32_t gainLeft;
    uint32_t position;
    uint32_t incrementFrac;
    uint32_t increment;
    uint16_t rampRightTarget;
    uint16_t rampLeftTarget;
    float rampRightStep;
    float rampLeftStep;
    // The note being played; reset by a trigger.
    Sample* sample;  // null: silent
    uint32_t positionFrac;
    int32_t currentRight;
    int32_t currentLeft;
    int16_t rampFramesLeft;
    uint8_t backward;
};

// Copies finalVolume .. rampLeftStep of `from` into `to`.
void copySettings(Voice& to, const Voice& from);

// SongState flags bit 0: linear periods when set, Amiga periods when clear.
constexpr uint16_t LinearFrequencies = 1;

struct SongState {
    PatternEntry* patternTable;
    Instrument* instrumentTable;
    int32_t framesToNextTick;
    int32_t globalVolume;
    int32_t tick;
    int32_t speed;
    int32_t orderIndex;
    int32_t row;
    int32_t patternDelayTicks;
    int32_t pendingOrder;  // -1: none
    int32_t pendingRow;    // -1: none
    uint32_t elapsedMs;
    int32_t channelCount;
    Voice* voiceArray;      // 2 x channelCount; channel i owns voices 2i and 2i + 1
    Channel* channelArray;  // channelCount, directly after the voices
    int32_t framesPerTick;
    // songLength .. orderTable: the module header's bytes 64..335, copied in one piece.
    uint16_t songLength;
    uint16_t restartPosition;
    uint8_t headerChannels;
    uint8_t globalVolSlideMem;  // shares the header's 16-bit channel count
    uint16_t patternCount;
    uint16_t instrumentCount;  // only the low byte counts
    uint16_t flags;
    uint16_t defaultTempo;
    uint16_t defaultBpm;
    uint8_t orderTable[256];
};
constexpr size_t SongHeaderOffset = 64;
constexpr size_t SongHeaderBytes = 272;
static_assert(offsetof(SongState, orderTable) + 256 - offsetof(SongState, songLength) ==
                  SongHeaderBytes,
              "song header copy");

extern SongState song;

// framesPerTick from a tempo in beats per minute: 2.5 s of output frames per beat-tick.
void setTempo(uint32_t bpm);

// One entry per block of the wave buffer, written by the output thread, read by the queries.
struct BlockInfo {
    std::atomic<uint32_t> levels;  // average |left| << 16 | average |right|
    std::atomic<uint32_t> timeMs;  // song time at the end of the block
};
constexpr int Blocks = 16;
constexpr int BlockFrames = 1024;

// State shared between the caller's thread and the output thread: single words, no locks.
struct PlayerState {
    std::atomic<uint32_t> stopRequested;
    uint8_t noLoop;
    std::atomic<uint8_t> paused;
    std::atomic<int32_t> outputDivisor;  // 16 = unity; 0 until the first start
    uint32_t nextBlock;                  // block FillBlock fills next
    std::atomic<uint8_t> ringIndex;      // BlockInfo entry of the block now playing
    BlockInfo blockInfo[Blocks];
};

extern PlayerState playerState;

}  // namespace player
