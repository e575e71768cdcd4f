#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/drawable.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_slot.h"
#include "engine/render/texture.h"

namespace engine::render {

// Shows a sprite (or a texture, such as a camera's image) at its node, scaled, rotated
// and tinted. A material with a "_Fill" number (0..1) shows that part of it, cut from the
// left or, for an upright bar, from the bottom. A sprite that cannot be loaded draws
// nothing.
class SpriteView : public Drawable {
  public:
    // From an atlas folder ("Common", "tap") or by resource path ("Sprites/Ink/ink_black");
    // loaded at the next draw.
    void setSprite(std::string atlas, std::string name);
    void setSpritePath(std::string path);
    void setSprite(std::shared_ptr<const Sprite> sprite);
    // The sprite once loaded; nullptr before the first draw or when it is missing.
    const Sprite* sprite() const { return sprite_.current().get(); }
    // Draws this texture instead of a sprite; give it a size, or it is 100 pixels a unit.
    void setTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
    const std::shared_ptr<Texture>& texture() const { return texture_; }

    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    bool flipX() const { return flipX_; }
    void setFlipX(bool flip) { flipX_ = flip; }
    bool flipY() const { return flipY_; }
    void setFlipY(bool flip) { flipY_ = flip; }

    // World units before the node's scale; unset means the sprite's own size.
    void setSize(Vec2 size) { size_ = size; }
    void clearSize() { size_.reset(); }
    // The size it draws at before the node's scale (zero while nothing is loaded).
    Vec2 drawnSize() const;
    // Overrides the sprite's own pivot.
    void setPivot(Vec2 pivot) { pivot_ = pivot; }
    // Which way a material's "_Fill" cuts: true from the bottom up, false from the left.
    bool fillsUpward() const { return fillUpward_; }
    void setFillsUpward(bool upward) { fillUpward_ = upward; }

    void draw(Painter& painter) override;
    void prepare(Painter& painter) override;
    // "atlas" + "sprite", or "path"; "color", "flipX", "flipY", "size", "pivot",
    // "fillDirection" ("horizontal" or "vertical") and the shared drawable fields.
    void configure(const nlohmann::json& data) override;

  private:
    std::string atlas_;
    SpriteSlot sprite_;
    std::shared_ptr<Texture> texture_;
    Color color_;
    bool flipX_ = false;
    bool flipY_ = false;
    bool fillUpward_ = false;
    std::optional<Vec2> size_;
    std::optional<Vec2> pivot_;
};

}  // namespace engine::render
