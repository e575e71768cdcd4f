#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "engine/core/color.h"
#include "engine/ui/font_script.h"
#include "engine/ui/geometry.h"
#include "engine/ui/glyphs.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/sprite_ref.h"
#include "engine/ui/text.h"

namespace engine {
class Node;
}

namespace engine::ui {

// One image to draw. Rectangles are screen pixels; `clip`, when set, is the area
// outside which nothing of it may show. References point into the interface and are
// good for the duration of the call only.
struct ImageDraw {
    const Node* node = nullptr;
    ScreenRect rect;  // already fitted to the sprite's proportions when asked to
    std::optional<ScreenRect> clip;
    const SpriteRef* sprite = nullptr;  // never null; empty for a plain box
    Color color;                        // the image's colour with any pressed tint
    float pixelsPerUnit = 1;            // canvas unit → pixels (sliced borders keep size)
    std::string_view material;
    bool sliced = false;
    FillMethod fill = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool ellipse = false;  // cut to the oval inside `rect`
    // Degrees counter-clockwise as seen on screen: the image is laid out in `rect` as if
    // upright, then turned about `turnCentre` (screen pixels). 0 for nearly everything.
    float rotation = 0;
    Vec2 turnCentre;
};

// One text to draw: its runs are laid out inside `rect`.
struct TextDraw {
    const Node* node = nullptr;
    ScreenRect rect;
    std::optional<ScreenRect> clip;
    std::span<const TextRun> runs;  // colours include any pressed tint
    FontScript script = FontScript::Latin;
    float fontSize = 32;  // pixels
    bool bold = false;
    float pixelsPerUnit = 1;  // canvas unit → pixels (with the node's scale)
    float lineSpacing = 1;
    Alignment alignment;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
    const GlyphHook* glyphHook = nullptr;
    // As on ImageDraw: laid out upright in `rect`, then turned about `turnCentre`.
    float rotation = 0;
    Vec2 turnCentre;

    // The font code calls this with the glyphs it laid out, before drawing them.
    void applyGlyphHook(GlyphMesh& mesh) const {
        mesh.pixelsPerUnit = pixelsPerUnit;
        mesh.alignment = alignment;
        if (glyphHook && *glyphHook) (*glyphHook)(mesh);
    }
};

// What the drawing layer implements to put the interface on the screen. Calls come in
// drawing order: each later one covers the earlier ones.
class UiPainter {
  public:
    virtual ~UiPainter() = default;
    virtual void image(const ImageDraw& draw) = 0;
    virtual void text(const TextDraw& draw) = 0;
};

}  // namespace engine::ui
