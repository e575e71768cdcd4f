#pragma once

#include <optional>
#include <string_view>

namespace engine::tween {

// How progress through a tween (0..1 of its time) maps to progress between its values.
// Back and elastic curves leave 0..1 on the way; every curve starts at 0 and ends at 1.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InBounce,
    OutBounce,
    // Holds the start value until the very end; for keyframes that should jump.
    Step,
};

float applyEase(Ease ease, float t);

// "OutBack", "outBack" or "outback"; nullopt for an unknown name.
std::optional<Ease> easeFromName(std::string_view name);
std::string_view easeName(Ease ease);

}  // namespace engine::tween
