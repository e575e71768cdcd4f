#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/render/backend.h"
#include "engine/render/glyph_cache.h"
#include "engine/render/vertex.h"
#include "engine/ui/glyphs.h"
#include "engine/ui/metrics.h"
#include "engine/ui/painter.h"

namespace engine {
class Logger;
}

namespace engine::ui {
class CanvasSystem;
}

namespace engine::render {

class MaterialLibrary;
class Painter;
class SpriteLibrary;
class SpriteTextures;
struct Sprite;
struct TextBlock;

// Puts the interface on the screen target: images through the sprite library (tinted,
// filled, sliced, clipped), texts through SDL_ttf glyphs in an atlas. It is also the
// interface's metrics: sprite sizes and text measures.
class UiDrawing final : public ui::UiPainter, public ui::UiMetrics {
  public:
    UiDrawing(RenderBackend& backend, Painter& painter, SpriteTextures& textures,
              SpriteLibrary& sprites, MaterialLibrary& materials, FontSearch fonts, Logger& log);

    // Lays out and draws every live canvas over what is on the screen target.
    void paint(ui::CanvasSystem& canvases);
    // Once the frame is shown.
    void endFrame() { glyphs_.atlas().endFrame(); }

    void image(const ui::ImageDraw& draw) override;
    void text(const ui::TextDraw& draw) override;
    std::optional<Vec2> spriteSize(const ui::SpriteRef& sprite) const override;
    Vec2 measureText(const ui::TextMeasure& text) const override;

    // Where pictures drawn by texture cameras come from, by target name; nullptr when no
    // such camera drew this frame (the picture is then left out, silently: a camera that
    // is switched off has nothing to show).
    using TextureSource = std::function<const Texture*(std::string_view name)>;
    void setTextureSource(TextureSource source) { textureSource_ = std::move(source); }

    // The sprite a reference names; nullptr (logged once by the library) when missing.
    std::shared_ptr<const Sprite> resolve(const ui::SpriteRef& sprite) const;
    GlyphCache& glyphs() { return glyphs_; }

    // The glyph quads a text draw comes to, before its hook runs; empty without fonts.
    // The glyphs are in the atlas when this returns.
    ui::GlyphMesh layout(const ui::TextDraw& draw);

  private:
    // False when nothing can show through the clip.
    bool applyClip(const std::optional<ui::ScreenRect>& clip);
    void placeGlyphs(const TextBlock& block, size_t lineCount);

    RenderBackend& backend_;
    Painter& painter_;
    SpriteTextures& textures_;
    SpriteLibrary& sprites_;
    MaterialLibrary& materials_;
    TextureSource textureSource_;
    mutable GlyphCache glyphs_;
    PixelRect screen_;
    PixelRect clip_;
    Mesh mesh_;
};

}  // namespace engine::render
