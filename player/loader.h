// The XM module loader: reads a whole module through the ModuleReader selected in `source` and
// builds, in PlayerHeap, everything playback needs: the song state with its order table, the
// patterns unpacked into cells, the instruments, and the samples decoded to 16-bit frames with
// guard frames, plus the zeroed channel and voice records, with the song put at its start.
#pragma once
#include <cstdint>

namespace player {

// Everything a module may take from PlayerHeap: its cells, samples, channels, voices and
// tables. Far above any real module (a few MB); it keeps a crafted header (65535 rows x 64
// channels per pattern, 255 x 16 samples of 4M frames) from taking unbounded memory and time.
constexpr uint64_t LoadBudget = uint64_t(256) << 20;

// Fills `song` and PlayerHeap from the source; the reader must be open. False when the module
// is refused or an allocation fails (the caller then destroys the heap; nothing is freed here).
//
// Beyond the format: envelope point counts are held to 12, and an envelope's sustain or loop
// whose index lies at or beyond its point count is switched off in volType / panType. A
// pattern of 0 rows has no cells (null). Each sample's frame -1 repeats frame 0.
bool LoadModule();

}  // namespace player
