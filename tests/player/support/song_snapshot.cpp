/*
 * Serialises the global `song` in a fixed order so that two loads can be compared with ==. Values
 * are copied raw, and pointers that may be null become a one-byte present flag, since addresses
 * differ between loads.
 */
#include "support/song_snapshot.h"

#include <cstring>

#include "player/records.h"

namespace xmtest {

namespace {
template <typename T>
void add(std::vector<uint8_t>& out, const T& value) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

void addBytes(std::vector<uint8_t>& out, const void* from, size_t n) {
    const auto* bytes = static_cast<const uint8_t*>(from);
    out.insert(out.end(), bytes, bytes + n);
}
}  // namespace

std::vector<uint8_t> snapshotSong() {
    using namespace player;
    std::vector<uint8_t> out;
    add(out, song.framesPerTick);
    add(out, song.globalVolume);
    add(out, song.speed);
    add(out, song.channelCount);
    // Copies a run of neighbouring fields starting at `songLength`, so the fields in that range
    // must stay contiguous and free of pointers.
    addBytes(out, &song.songLength, SongHeaderBytes);
    for (int i = 0; i < song.patternCount; ++i) {
        const PatternEntry& p = song.patternTable[i];
        add(out, p.rows);
        add(out, p.packedSize);
        out.push_back(p.cells != nullptr);
        if (p.cells) addBytes(out, p.cells, size_t(p.rows) * song.channelCount * sizeof(PatternCell));
    }
    // Only the low byte counts: 0x0102 would mean 2 instruments.
    for (int i = 0; i < (song.instrumentCount & 0xFF); ++i) {
        const Instrument& ins = song.instrumentTable[i];
        addBytes(out, ins.keymap, InstrumentHeaderBytes);
        for (const Sample* s : ins.samples) {
            out.push_back(s != nullptr);
            if (s == nullptr) continue;
            addBytes(out, s, SampleHeaderBytes);
            // data() points past the front guard frames, so the copy starts that many frames
            // earlier.
            addBytes(out, s->data() - Sample::FramesInFront,
                     (s->length + Sample::FramesInFront + Sample::FramesBehind) * sizeof(int16_t));
        }
    }
    return out;
}

}  // namespace xmtest
