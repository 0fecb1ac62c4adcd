// A 24-channel module in which every channel plays: a note every few rows on every channel and
// an effect and a volume-column command in every cell, over instruments with envelopes,
// auto-vibrato and fade-out and samples of every loop kind. The render benchmark plays it.
#pragma once
#include <cstdint>
#include <vector>

namespace benchmodule {

constexpr int BusyChannels = 24;

// The module's bytes, the same every time.
std::vector<uint8_t> busyModule();

}  // namespace benchmodule
