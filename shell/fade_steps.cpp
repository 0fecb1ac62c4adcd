/*
 * Computes fade opacities from the argument alone, keeping no state.
 */
#include "shell/fade_steps.h"

std::optional<uint8_t> FadeInStep(uint8_t opacity) {
    if (opacity >= 255) return std::nullopt;
    return static_cast<uint8_t>(opacity + FadeStep);
}

std::optional<uint8_t> FadeOutStep(uint8_t opacity) {
    if (CloseAllowed(opacity)) return std::nullopt;
    // Here the opacity is at least 11, so subtracting 5 cannot wrap.
    return static_cast<uint8_t>(opacity - FadeStep);
}

bool CloseAllowed(uint8_t opacity) { return opacity <= ClosingOpacity; }
