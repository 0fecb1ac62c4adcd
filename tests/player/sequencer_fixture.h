// A song built straight into the player's records, as the loader leaves them: channels with
// their voice pairs, patterns of zero cells, one instrument whose every note maps to one
// unlooped sample. Tests fill in cells and fields, then drive the sequencer tick by tick.
#pragma once
#include <cstring>
#include <vector>

#include "player/records.h"
#include "player/sequencer.h"

namespace player {

class TestSong {
public:
    static constexpr uint32_t SampleFrames = 1000;

    // `patternRows` gives the patterns and their rows; the order list plays them in turn.
    TestSong(int channels, std::vector<int> patternRows, int speed = 6,
             uint16_t flags = LinearFrequencies)
        : voices_(2 * channels), channels_(channels), patterns_(patternRows.size()),
          cells_(patternRows.size()), sampleBlock_(Sample::blockSize(SampleFrames) / 8 + 1) {
        song = SongState{};
        playerState.noLoop = 0;
        for (size_t p = 0; p < patternRows.size(); ++p) {
            cells_[p].assign(size_t(patternRows[p]) * channels, PatternCell{});
            patterns_[p].rows = uint16_t(patternRows[p]);
            patterns_[p].cells = patternRows[p] ? cells_[p].data() : nullptr;
            song.orderTable[p] = uint8_t(p);
        }
        song.patternTable = patterns_.data();
        song.patternCount = uint16_t(patternRows.size());
        song.songLength = uint16_t(patternRows.size());
        song.channelCount = channels;
        song.voiceArray = voices_.data();
        song.channelArray = channels_.data();
        for (int c = 0; c < channels; ++c) {
            channels_[c].voice = &voices_[2 * c];
            voices_[2 * c].increment = 1;
        }
        song.flags = flags;
        song.speed = speed;
        song.defaultTempo = uint16_t(speed);
        song.globalVolume = 64;
        setTempo(125);

        sample = reinterpret_cast<Sample*>(sampleBlock_.data());
        sample->length = SampleFrames;
        sample->loopLength = SampleFrames;
        sample->volume = 64;
        sample->panning = 128;
        instrument.samples[0] = sample;
        song.instrumentTable = &instrument;
        song.instrumentCount = 1;
    }
    ~TestSong() {
        song = SongState{};
        playerState.noLoop = 0;
        std::memset(&emptySample, 0, sizeof(Sample));
    }
    TestSong(const TestSong&) = delete;
    TestSong& operator=(const TestSong&) = delete;

    PatternCell& cell(int pattern, int row, int channel) {
        return cells_[pattern][size_t(row) * channels_.size() + channel];
    }
    // A note with instrument 1 and an optional effect.
    PatternCell& note(int pattern, int row, int channel, uint8_t note, uint8_t effect = 0,
                      uint8_t param = 0) {
        PatternCell& c = cell(pattern, row, channel);
        c = PatternCell{note, 1, 0, effect, param};
        return c;
    }
    PatternCell& effect(int pattern, int row, int channel, uint8_t effect, uint8_t param) {
        PatternCell& c = cell(pattern, row, channel);
        c.effect = effect;
        c.effectParam = param;
        return c;
    }
    Channel& ch(int i) { return channels_[i]; }
    Voice& voice(int i) { return voices_[i]; }
    PatternEntry& pattern(int p) { return patterns_[p]; }

    // Runs n ticks; false as soon as the song has ended.
    bool ticks(int n) {
        for (int i = 0; i < n; ++i) {
            if (!advanceTick()) return false;
        }
        return true;
    }

    Instrument instrument{};
    Sample* sample;

private:
    std::vector<Voice> voices_;
    std::vector<Channel> channels_;
    std::vector<PatternEntry> patterns_;
    std::vector<std::vector<PatternCell>> cells_;
    std::vector<uint64_t> sampleBlock_;  // the sample record and its frames, all zero
};

// Effect numbers as the format writes them.
constexpr uint8_t Arpeggio = 0, PortaUp = 1, PortaDown = 2, TonePorta = 3, Vibrato = 4,
                  Tremolo = 7, SampleOffset = 9, VolSlide = 0xA, PositionJump = 0xB,
                  SetVolume = 0xC, PatternBreak = 0xD, Extended = 0xE, SetSpeed = 0xF,
                  GlobalVolSlide = 17, KeyOff = 20, SetEnvelopePos = 21, MultiRetrig = 27,
                  Tremor = 29;
constexpr uint8_t C4 = 49, C5 = 61, D5 = 63, E5 = 65, B7 = 96, NoteOff = 97;

}  // namespace player
