#include "engine/render/letterbox.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::render {

PixelRect letterbox(int width, int height, int contentWidth, int contentHeight) {
    if (width <= 0 || height <= 0) return {};
    if (contentWidth <= 0 || contentHeight <= 0) return {0, 0, width, height};
    // Cross-multiplied in 64 bits so the exact fits stay exact (no float rounding).
    int64_t w = width, h = height, cw = contentWidth, ch = contentHeight;
    int64_t fitW = w, fitH = h;
    // Within a pixel of the aspect counts as a fit: a one-pixel sliver of bar would only
    // look like a drawing fault.
    if (w * ch > h * cw) {
        // Wider than the content: bars left and right.
        if (h * cw < (w - 1) * ch) fitW = (h * cw * 2 + ch) / (ch * 2);
    } else if (w * ch < (h - 1) * cw) {
        fitH = (w * ch * 2 + cw) / (cw * 2);  // taller: bars above and below
    }
    fitW = std::clamp<int64_t>(fitW, 1, w);
    fitH = std::clamp<int64_t>(fitH, 1, h);
    return {static_cast<int>((w - fitW) / 2), static_cast<int>((h - fitH) / 2),
            static_cast<int>(fitW), static_cast<int>(fitH)};
}

PixelRect fitWindow(PixelRect usable, int contentWidth, int contentHeight, double fraction) {
    if (usable.w <= 0 || usable.h <= 0 || contentWidth <= 0 || contentHeight <= 0) return {};
    fraction = std::clamp(fraction, 0.0, 1.0);
    // The same rounding as the drawing's, so the first window shows no bars.
    PixelRect fit = letterbox(std::max(1, static_cast<int>(std::lround(usable.w * fraction))),
                              std::max(1, static_cast<int>(std::lround(usable.h * fraction))),
                              contentWidth, contentHeight);
    return {usable.x + (usable.w - fit.w) / 2, usable.y + (usable.h - fit.h) / 2, fit.w, fit.h};
}

ContentPoint windowToContent(Vec2 point, Vec2 windowSize, Vec2 pixelSize, PixelRect content) {
    float sx = windowSize.x > 0 ? pixelSize.x / windowSize.x : 1.0f;
    float sy = windowSize.y > 0 ? pixelSize.y / windowSize.y : 1.0f;
    Vec2 local{point.x * sx - static_cast<float>(content.x),
               point.y * sy - static_cast<float>(content.y)};
    float w = static_cast<float>(std::max(content.w, 0));
    float h = static_cast<float>(std::max(content.h, 0));
    ContentPoint out;
    out.inside = local.x >= 0 && local.y >= 0 && local.x < w && local.y < h;
    out.position = {std::clamp(local.x, 0.0f, w), std::clamp(local.y, 0.0f, h)};
    return out;
}

std::optional<Vec2> PointerGate::filter(input::PointerAction action, const ContentPoint& point) {
    using input::PointerAction;
    switch (action) {
        case PointerAction::Down:
            pressed_ = point.inside;
            if (!pressed_) return std::nullopt;
            return point.position;
        case PointerAction::Move:
            if (!pressed_ && !point.inside) return std::nullopt;
            return point.position;
        case PointerAction::Up:
            if (!pressed_) return std::nullopt;
            pressed_ = false;
            return point.position;
    }
    return std::nullopt;
}

}  // namespace engine::render
