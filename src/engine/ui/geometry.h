#pragma once

#include <algorithm>

#include "engine/core/math.h"

namespace engine::ui {

// An axis-aligned rectangle in canvas units: (x, y) is the lower-left corner, y grows
// upwards, the way anchors and pivots read (0, 0) = bottom left, (1, 1) = top right.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr bool operator==(const Rect&) const = default;

    static Rect fromCorners(Vec2 a, Vec2 b) {
        Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)};
        Vec2 hi{std::max(a.x, b.x), std::max(a.y, b.y)};
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr float top() const { return y + height; }
    constexpr float right() const { return x + width; }
    // Edges count as inside: a tap on the seam of two touching buttons lands on the top one.
    constexpr bool contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr bool overlaps(const Rect& o) const {
        return x < o.right() && o.x < right() && y < o.top() && o.y < top();
    }
    // Empty (zero size) at the nearer corner when the two do not meet.
    Rect intersect(const Rect& o) const {
        float lx = std::max(x, o.x), ly = std::max(y, o.y);
        float hx = std::min(right(), o.right()), hy = std::min(top(), o.top());
        return {lx, ly, std::max(0.0f, hx - lx), std::max(0.0f, hy - ly)};
    }
};

// Pixels on the screen: (x, y) is the top-left corner, y grows downwards.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr bool operator==(const ScreenRect&) const = default;
    constexpr bool contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

// Maps a node's local layout space to canvas units: canvas = origin + local * scale.
// Rotation is left out on purpose: the interface only ever scales (button squash).
struct UiFrame {
    Vec2 origin{0, 0};
    Vec2 scale{1, 1};

    constexpr Vec2 apply(Vec2 local) const {
        return {origin.x + local.x * scale.x, origin.y + local.y * scale.y};
    }
    Rect apply(const Rect& local) const {
        return Rect::fromCorners(apply(local.min()), apply(local.max()));
    }
    Vec2 unapply(Vec2 canvas) const {
        auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
        return {div(canvas.x - origin.x, scale.x), div(canvas.y - origin.y, scale.y)};
    }
};

// Where a node sits: its rectangle in its own layout space and how that space maps to
// the canvas. Children lay out against `rect`.
struct UiPlace {
    Rect rect;
    UiFrame frame;
    Rect canvasRect() const { return frame.apply(rect); }
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// One of the nine placements inside a box (texts, children of a layout group).
struct Alignment {
    HAlign horizontal = HAlign::Center;
    VAlign vertical = VAlign::Middle;

    constexpr bool operator==(const Alignment&) const = default;
    // 0 = left/bottom, 0.5 = centre, 1 = right/top: how far into the free space a box goes.
    constexpr float xFactor() const {
        return horizontal == HAlign::Left ? 0.0f : horizontal == HAlign::Center ? 0.5f : 1.0f;
    }
    constexpr float yFactor() const {
        return vertical == VAlign::Bottom ? 0.0f : vertical == VAlign::Middle ? 0.5f : 1.0f;
    }
};

}  // namespace engine::ui
