#pragma once

#include <vector>

#include "engine/core/math.h"

// The numbers of a level attempt, kept apart from the scene so they can be checked alone.
namespace LevelRules {

// Orthographic size and title height for a screen: tall phones (aspect above 2) see more
// of the level, the rest show the level's 5 units of half height.
struct CameraFit {
    float size = 5;
    float titleY = 25;
};
CameraFit FitCamera(float screenWidth, float screenHeight);

// One half of the ring that holds a tap's water: 26 points of the outer arc (radius 0.9)
// from the top down its side, then the inner arc (radius 0.83) back up. Tap-local space.
std::vector<engine::Vec2> BubbleHalfRing(bool left);

// Finger travel in world units that a full ink bar allows.
float InkCapacity(int buffPercent, int coefficient, bool doubleInk);

// Local x of a star mark on the ink bar (−1.9 empty … 1.9 full).
float StarMarkX(int percent);

}  // namespace LevelRules
