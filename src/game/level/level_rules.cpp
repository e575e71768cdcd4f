/*
 * Pure calculations for camera, tap ring and ink bar: results depend on the arguments alone.
 */
#include "game/level/level_rules.h"

#include <cmath>
#include <numbers>

namespace LevelRules {

CameraFit FitCamera(float screenWidth, float screenHeight) {
    // Avoids dividing by zero and gives the defaults 5 and 25. A 1080 x 2400 screen has aspect
    // 2.22 and gets size 6.22.
    if (screenWidth <= 0) return {};
    float aspect = screenHeight / screenWidth;
    if (aspect > 2.0f) return {aspect * 2.8f, -35};
    return {5, 25};
}

std::vector<engine::Vec2> BubbleHalfRing(bool left) {
    constexpr int kArcPoints = 26;
    // 25 steps of 7.2 degrees span exactly 180, so the two halves meet. The left half starts at
    // the top, the right one at the bottom.
    constexpr float kStep = 7.2f;
    float offset = left ? 0.0f : 180.0f;
    auto at = [&](int j, float radius) {
        float a = (j * kStep + offset) * std::numbers::pi_v<float> / 180.0f;
        return engine::Vec2{-radius * std::sin(a), radius * std::cos(a)};
    };
    std::vector<engine::Vec2> points;
    points.reserve(2 * kArcPoints);
    for (int j = 0; j < kArcPoints; ++j) points.push_back(at(j, 0.9f));
    for (int j = kArcPoints - 1; j >= 0; --j) points.push_back(at(j, 0.83f));
    return points;
}

float InkCapacity(int buffPercent, int coefficient, bool doubleInk) {
    // Buff 20 with coefficient 10 gives 12, or 21.6 with double ink.
    float s = (1.0f + buffPercent / 100.0f) * static_cast<float>(coefficient);
    return doubleInk ? 1.8f * s : s;
}

float StarMarkX(int percent) {
    return percent * 3.8f / 100.0f - 1.9f;
}

}  // namespace LevelRules
