// A channel's playing state turned into what the mixer plays, and the note-to-period rule.
#pragma once
#include <cstdint>

#include "player/records.h"

namespace player {

// Last step of every tick for a channel: auto-vibrato, the trigger on the channel's voice pair
// (a sounding note moves to the partner voice and fades out there), then volume, panning, the
// two gains and the resampling increment, as the channel's updateFlags ask.
void finalizeVoice(Channel& ch, Sample& sample, const Instrument& ins);

// The period of a real note (may be any value; 48 is C-4) for the sample's finetune, in the
// song's period mode (song.flags & LinearFrequencies).
int32_t periodForNote(int realNote, const Sample& sample);

}  // namespace player
