#pragma once

#include <optional>
#include <string_view>

#include "engine/core/math.h"
#include "engine/ui/font_script.h"
#include "engine/ui/sprite_ref.h"

namespace engine::ui {

// A text to measure, in canvas units.
struct TextMeasure {
    std::string_view text;  // without rich-text tags
    float fontSize = 32;
    float lineSpacing = 1;
    FontScript script = FontScript::Latin;
    float maxWidth = 0;  // wrap at this width; 0 for one line per line break
    bool bold = false;
};

// Sizes only the drawing layer knows (it has the atlases and fonts). It hands one to the
// CanvasSystem; without one, native sizes and text measures are unavailable.
class UiMetrics {
  public:
    virtual ~UiMetrics() = default;
    // The sprite's size in pixels, which is its native size in canvas units; nothing
    // for an unknown sprite.
    virtual std::optional<Vec2> spriteSize(const SpriteRef& sprite) const = 0;
    virtual Vec2 measureText(const TextMeasure& text) const = 0;
};

}  // namespace engine::ui
