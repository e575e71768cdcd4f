/*
 * Places a sprite or texture at its node and hands it to the painter. prepare() only checks the
 * sprite's file and resolves the material; draw() loads the sprite, then gathers size, pivot,
 * flips, tint and fill into one Placement. A texture takes precedence over a sprite throughout,
 * and a size or pivot set on the view overrides both.
 */
#include "engine/render/sprite_view.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "engine/render/json_fields.h"
#include "engine/render/material.h"
#include "engine/render/painter.h"
#include "engine/render/sprite_library.h"

namespace engine::render {

namespace {
constexpr const char* kFill = "_Fill";
}  // namespace

void SpriteView::setSprite(std::string atlas, std::string name) {
    setSpritePath(SpriteLibrary::atlasPath(atlas, name));
}

void SpriteView::setSpritePath(std::string path) {
    sprite_.setPath(std::move(path));
}

void SpriteView::setSprite(std::shared_ptr<const Sprite> sprite) {
    sprite_.set(std::move(sprite));
}

Vec2 SpriteView::drawnSize() const {
    // An explicit size wins, then the texture, then the sprite; a 200 x 50 texture measures 2 x
    // 0.5 units.
    if (size_) return *size_;
    if (texture_)
        return Vec2{static_cast<float>(texture_->width()), static_cast<float>(texture_->height())} /
               100.0f;
    const Sprite* sprite = sprite_.current().get();
    return sprite ? sprite->worldSize() : Vec2{};
}

void SpriteView::prepare(Painter& painter) {
    sprite_.check(painter);
    resolveMaterial(painter);
}

void SpriteView::draw(Painter& painter) {
    // Must come before drawnSize(), which reads only what the slot has already loaded.
    const Sprite* sprite = sprite_.resolve(painter).get();
    if (!texture_ && !sprite) return;
    const Node& n = node();
    Vec3 scale = n.lossyScale();
    Vec2 size = drawnSize();
    Placement p;
    p.position = n.position().xy();
    p.rotation = n.rotation();
    p.size = {size.x * scale.x, size.y * scale.y};
    // The sprite's pivot counts only when the sprite itself is drawn; a texture hangs from its
    // centre unless a pivot was set.
    p.pivot = pivot_ ? *pivot_ : (sprite && !texture_ ? sprite->pivot : Vec2{0.5f, 0.5f});
    p.flipX = flipX_;
    p.flipY = flipY_;
    p.tint = color_ * materialTint(painter);
    if (const Material* m = resolveMaterial(painter); m && m->hasFloat(kFill)) {
        // A fill of 0.25 shows a quarter, anything above 1 shows the whole, and zero or less draws
        // nothing.
        float fill = m->getFloat(kFill);
        if (!(fill > 0)) return;  // NaN shows nothing too
        (fillUpward_ ? p.showY : p.showX) = std::min(fill, 1.0f);
    }
    if (texture_) {
        painter.drawTexture(*texture_, p);
    } else {
        painter.drawSprite(*sprite, p);
    }
}

void SpriteView::configure(const nlohmann::json& data) {
    Drawable::configure(data);
    // A missing key and a value that is not a string both come back empty, which the callers below
    // take as not given.
    auto text = [&](const char* key) -> std::string {
        auto it = data.find(key);
        return it != data.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    // "path" beats "sprite", and a "sprite" without an "atlas" is itself used as a resource path.
    if (std::string path = text("path"); !path.empty()) {
        setSpritePath(path);
    } else if (std::string name = text("sprite"); !name.empty()) {
        std::string atlas = text("atlas");
        setSpritePath(atlas.empty() ? name : SpriteLibrary::atlasPath(atlas, name));
    }
    if (auto c = colorField(data, "color")) color_ = *c;
    if (auto it = data.find("flipX"); it != data.end() && it->is_boolean())
        flipX_ = it->get<bool>();
    if (auto it = data.find("flipY"); it != data.end() && it->is_boolean())
        flipY_ = it->get<bool>();
    if (auto s = vec2Field(data, "size")) size_ = *s;
    if (auto p = vec2Field(data, "pivot")) pivot_ = *p;
    // Any other non-empty word selects filling from the left.
    if (std::string fill = text("fillDirection"); !fill.empty()) fillUpward_ = fill == "vertical";
}

}  // namespace engine::render
