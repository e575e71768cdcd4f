#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "box2d_copy.h"

namespace bench {

// A level with many drops: a shipped level (its scene, its game manager, its step and
// iterations) with a wide basin beside it, into which bubbles of the game's own drops
// (WaterFill with the shipped drop template, 250 a bubble) fall onto a thin ramp and pile
// up. Timed from the first step after the drops were made.
struct PourRun {
    bool ok = false;
    std::string error;
    size_t drops = 0;
    uint64_t steps = 0;
    double frameSeconds = 0;    // the game's whole frames, hooks left out
    double physicsSeconds = 0;  // our PhysicsWorld's step alone
    int velocityIterations = 0, positionIterations = 0;
    float dt = 0;      // the world's fixed step
    BusyAverage busy;  // when counted
    Box2dCopy copy;
    KinematicPath path;
};

// The top speed our physics layer holds a Box2D body to (0 for none), in Box2D's lengths a
// second, for Box2dCopy::of.
float topSpeedOf(const b2Body& body);

// `countBusy` walks the Box2D world after every step; timed runs leave it off.
PourRun pourThroughGame(const std::filesystem::path& saveDir, int level, int drops, uint64_t steps,
                        bool countBusy);

}  // namespace bench
