#pragma once

#include "engine/core/math.h"

namespace engine::render {

// A rectangle in pixels with float edges; (x, y) is its top-left corner.
struct PixelArea {
    float x = 0, y = 0, w = 0, h = 0;
};

// How one camera maps world units (y up) onto target pixels (y down).
struct ViewTransform {
    Vec2 center;  // world point at the middle of the viewport
    float pixelsPerUnit = 1;
    PixelArea viewport;  // pixels of the target

    Vec2 worldToPixel(Vec2 world) const {
        return {viewport.x + viewport.w * 0.5f + (world.x - center.x) * pixelsPerUnit,
                viewport.y + viewport.h * 0.5f - (world.y - center.y) * pixelsPerUnit};
    }
    Vec2 pixelToWorld(Vec2 pixel) const {
        return {center.x + (pixel.x - viewport.x - viewport.w * 0.5f) / pixelsPerUnit,
                center.y - (pixel.y - viewport.y - viewport.h * 0.5f) / pixelsPerUnit};
    }
    // Half the visible width and height in world units.
    Vec2 halfExtent() const {
        return {viewport.w * 0.5f / pixelsPerUnit, viewport.h * 0.5f / pixelsPerUnit};
    }
};

}  // namespace engine::render
