// The steps of the window's fades. The opacity runs from 0 (transparent) to 255 (opaque) in
// steps of 5, so every value met is a multiple of 5 and no step wraps.
#pragma once
#include <cstdint>
#include <optional>

constexpr uint8_t FadeStep = 5;
// A close request is accepted once the opacity has come down to this value or below.
constexpr uint8_t ClosingOpacity = 10;

// Returns the opacity after a fade-in tick at this opacity, or nothing once the window is opaque
// (the fade-in is complete and its timer stops). From 0, 51 ticks reach 255; the 52nd stops.
std::optional<uint8_t> FadeInStep(uint8_t opacity);

// Returns the opacity after a fade-out tick, or nothing once the window may close (the tick asks to
// close). From 255, 49 ticks reach 10; the 50th asks.
std::optional<uint8_t> FadeOutStep(uint8_t opacity);

bool CloseAllowed(uint8_t opacity);
