/*
 * Packs glyph bitmaps into one square image, left to right on shelves, and uploads it when a
 * texture is asked for. Adding a glyph doubles the image when it is full, and texture() uploads
 * again only after a change. Clearing wipes the pixels and raises generation_, since slots given
 * out earlier no longer hold their glyphs.
 */
#include "engine/render/glyph_atlas.h"

#include <algorithm>
#include <cstring>

namespace engine::render {

std::optional<GlyphAtlas::Slot> GlyphAtlas::add(const Bitmap& image) {
    if (image.empty()) return std::nullopt;
    int w = image.width + kPadding, h = image.height + kPadding;
    if (w > kMaxSide || h > kMaxSide) return std::nullopt;
    if (pixels_.empty()) pixels_ = Bitmap(kStartSide, kStartSide);
    for (;;) {
        if (cursorX_ + w > side()) {
            cursorX_ = 0;
            cursorY_ += shelfHeight_;
            shelfHeight_ = 0;
        }
        // The width is tested again because a glyph wider than the current side does not fit even
        // on a fresh shelf; only growing helps.
        if (cursorY_ + h <= side() && cursorX_ + w <= side()) break;
        if (!grow()) return std::nullopt;
    }
    Slot slot{cursorX_, cursorY_};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            uint8_t* o = pixels_.at(slot.x + x, slot.y + y);
            o[0] = o[1] = o[2] = 255;
            o[3] = image.at(x, y)[3];
        }
    }
    cursorX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    dirty_ = true;
    return slot;
}

bool GlyphAtlas::grow() {
    int next = side() * 2;
    if (next > kMaxSide) return false;
    // Old glyphs keep their pixel positions (their uv is worked out from the side when
    // drawn); new shelves use the full new width.
    Bitmap bigger(next, next);
    for (int y = 0; y < side(); ++y) {
        std::memcpy(bigger.at(0, y), pixels_.at(0, y), static_cast<size_t>(side()) * 4);
    }
    pixels_ = std::move(bigger);
    // Starts a new shelf below the old ones: with cursorY_ 100 and shelfHeight_ 20, the next glyph
    // goes to (0, 120).
    cursorX_ = 0;
    cursorY_ += shelfHeight_;
    shelfHeight_ = 0;
    dirty_ = true;
    return true;
}

void GlyphAtlas::clear() {
    if (!pixels_.empty()) std::fill(pixels_.rgba.begin(), pixels_.rgba.end(), uint8_t{0});
    cursorX_ = cursorY_ = shelfHeight_ = 0;
    ++generation_;
    dirty_ = true;
}

Vec2 GlyphAtlas::uv(float x, float y) const {
    float s = static_cast<float>(std::max(1, side()));
    return {x / s, y / s};
}

const Texture* GlyphAtlas::texture(RenderBackend& backend) {
    if (pixels_.empty()) return nullptr;
    if (dirty_ || !texture_) {
        // Moving the old texture to retired_ keeps it alive, so pointers handed out earlier stay
        // valid while that list holds it.
        if (texture_) retired_.push_back(std::move(texture_));
        texture_ = backend.createTexture(pixels_);
        dirty_ = false;
    }
    return texture_.get();
}

}  // namespace engine::render
