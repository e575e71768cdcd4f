#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/svg_image.h"

namespace engine::render {

// Widths of a sprite's edges that keep their size when it is drawn nine-sliced, in SVG
// pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

// A named piece of art: an SVG document, the point it hangs from and how many of its
// pixels make one world unit.
struct Sprite {
    uint64_t id = 0;   // unique within the library that loaded it
    std::string path;  // the resource path it was loaded by
    std::string name;  // the file name without extension
    std::shared_ptr<SvgImage> image;
    Vec2 pivot{0.5f, 0.5f};  // 0..1 of the image, from its bottom-left corner
    float pixelsPerUnit = 100;
    SpriteBorder border;

    Vec2 pixelSize() const { return image->size(); }
    Vec2 worldSize() const { return image->size() / pixelsPerUnit; }
};

}  // namespace engine::render
