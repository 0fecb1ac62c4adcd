// The row sequencer: turns the loaded song into per-channel playing state, one tick at a time.
#pragma once
#include "player/records.h"

namespace player {

// Performs one tick of the song: the first tick of a row reads the row (rowStep), the others
// run the continuous effects (tickStep). Returns false, and does nothing, when the last row of
// the song has been played and `noLoop` is set; the caller then ends playback. Without
// `noLoop` the song goes on at the restart position.
bool advanceTick();

// The first tick of a row: `cells` holds the row's channelCount cells.
void rowStep(const PatternCell* cells);
// A later tick of the row whose cells `cells` holds.
void tickStep(const PatternCell* cells);

}  // namespace player
