/*
 * Maps a tween's linear progress to eased progress, and converts between curves and their names.
 * applyEase answers both end points itself and hands the times between to a curve. In the quad,
 * cubic, quart and back families the In form is the base: Out is its mirror, 1 - in(1 - t), and
 * InOut joins two half-size copies through inOut. Bounce is built the other way round, from its
 * Out form. No state is kept between calls.
 */
#include "engine/tween/ease.h"

#include <array>
#include <cctype>
#include <cmath>

namespace engine::tween {

namespace {

constexpr float kPi = 3.14159265358979323846f;
// The usual overshoot of back curves: about 10 % past the end.
constexpr float kBack = 1.70158f;

// Four parabolas of equal steepness, each moved to its own stretch of time. Since d * d equals n,
// neighbouring arcs meet at exactly 1, so changing one constant alone makes the curve jump. For t
// = 0.5 the second arc applies: t becomes about -0.045 and the result is 0.765625.
float outBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Runs `in` at half size up to the middle, then its mirror image. With inQuad, 0.25 gives in(0.5)
// / 2 = 0.125 and 0.75 gives 0.875.
float inOut(float t, float (*in)(float)) {
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float inQuad(float t) {
    return t * t;
}
float inCubic(float t) {
    return t * t * t;
}
float inQuart(float t) {
    return t * t * t * t;
}
// Negative until t reaches kBack / (kBack + 1), about 0.63: t = 0.5 gives about -0.088, a pull
// back before the move.
float inBack(float t) {
    return t * t * ((kBack + 1) * t - kBack);
}

// Indexed by the value of Ease, so the order must match the enum. The assertion below catches a
// missing name but not two swapped ones.
constexpr std::array<std::string_view, 21> kNames = {
    "Linear",  "InSine",    "OutSine",    "InOutSine",  "InQuad",   "OutQuad",    "InOutQuad",
    "InCubic", "OutCubic",  "InOutCubic", "InQuart",    "OutQuart", "InOutQuart", "InBack",
    "OutBack", "InOutBack", "InElastic",  "OutElastic", "InBounce", "OutBounce",  "Step",
};
static_assert(kNames.size() == static_cast<size_t>(Ease::Step) + 1);

}  // namespace

float applyEase(Ease ease, float t) {
    // The end points are exact whatever the float arithmetic of a curve, so a finished
    // tween lands precisely on its target.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return (1 - std::cos(t * kPi)) / 2;
        case Ease::InQuad:
            return inQuad(t);
        case Ease::OutQuad:
            return 1 - inQuad(1 - t);
        case Ease::InOutQuad:
            return inOut(t, inQuad);
        case Ease::InCubic:
            return inCubic(t);
        case Ease::OutCubic:
            return 1 - inCubic(1 - t);
        case Ease::InOutCubic:
            return inOut(t, inCubic);
        case Ease::InQuart:
            return inQuart(t);
        case Ease::OutQuart:
            return 1 - inQuart(1 - t);
        case Ease::InOutQuart:
            return inOut(t, inQuart);
        case Ease::InBack:
            return inBack(t);
        case Ease::OutBack:
            return 1 - inBack(1 - t);
        case Ease::InOutBack:
            return inOut(t, inBack);
        case Ease::InElastic:
            // Just above t = 0 this is about -0.0005 rather than 0, and OutElastic misses 1 by as
            // much at its end; the end point checks above hide both.
            return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3));
        case Ease::OutElastic:
            return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * (2 * kPi / 3)) + 1;
        case Ease::InBounce:
            return 1 - outBounce(1 - t);
        case Ease::OutBounce:
            return outBounce(t);
        // Only times before the end get here; the jump to 1 comes from the check for t >= 1.
        case Ease::Step:
            return 0;
    }
    return t;
}

std::optional<Ease> easeFromName(std::string_view name) {
    auto same = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            // std::tolower is undefined for negative values other than EOF, which a plain char can
            // hold, hence the casts.
            if (std::tolower(static_cast<unsigned char>(a[i])) !=
                std::tolower(static_cast<unsigned char>(b[i]))) {
                return false;
            }
        }
        return true;
    };
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (same(name, kNames[i])) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

std::string_view easeName(Ease ease) {
    // A value outside the enum is named "Linear", matching applyEase, which returns t unchanged
    // for it.
    auto i = static_cast<size_t>(ease);
    return i < kNames.size() ? kNames[i] : "Linear";
}

}  // namespace engine::tween
