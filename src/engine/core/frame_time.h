#pragma once

#include <cstdint>

namespace engine {

// Game time as seen by components: scaled time drives play, unscaled time drives
// things that must go on while play is paused (menus, adverts).
struct FrameTime {
    static constexpr double kFixedStep = 0.02;
    // Longest frame we simulate in full; a stall beyond this slows play down instead
    // of making physics catch up in a burst.
    static constexpr double kMaxFrame = 0.25;

    double delta = 0;          // scaled seconds of this frame
    double unscaledDelta = 0;  // real seconds of this frame
    double time = 0;           // scaled seconds since the world started
    double unscaledTime = 0;
    double fixedDelta = kFixedStep;
    double timeScale = 1.0;
    uint64_t frameCount = 0;
    uint64_t stepCount = 0;
    // How far the time built up since the last fixed step reaches into the next one,
    // 0..1; drawing uses it to place bodies between their last two steps.
    double stepFraction = 0;
};

}  // namespace engine
