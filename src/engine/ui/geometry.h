#pragma once

#include <algorithm>
#include <cmath>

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

// Maps a node's local layout space to canvas units: canvas = origin + R(rotation) (local *
// scale), the rotation in degrees counter-clockwise as seen on screen. Without rotation
// this is the plain scale-and-move every unturned node has, computed exactly as it always
// was, so turning one node cannot shift a pixel anywhere else.
struct UiFrame {
    Vec2 origin{0, 0};
    Vec2 scale{1, 1};
    float rotation = 0;

    // A canvas-space vector turned by the frame's rotation.
    Vec2 turn(Vec2 v) const {
        if (rotation == 0) return v;
        float rad = rotation * (3.14159265358979f / 180.0f);
        float c = std::cos(rad), s = std::sin(rad);
        return {v.x * c - v.y * s, v.x * s + v.y * c};
    }
    Vec2 apply(Vec2 local) const {
        if (rotation == 0) return {origin.x + local.x * scale.x, origin.y + local.y * scale.y};
        return origin + turn(Vec2{local.x * scale.x, local.y * scale.y});
    }
    // The canvas box the local rectangle covers: for a turned frame the upright box around
    // the turned corners (what masks and the pointer go by).
    Rect apply(const Rect& local) const {
        if (rotation == 0) return Rect::fromCorners(apply(local.min()), apply(local.max()));
        Vec2 a = apply(local.min()), b = apply(local.max());
        Vec2 c = apply(Vec2{local.x, local.top()}), d = apply(Vec2{local.right(), local.y});
        Vec2 lo{std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y})};
        Vec2 hi{std::max({a.x, b.x, c.x, d.x}), std::max({a.y, b.y, c.y, d.y})};
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    // The local rectangle as it would lie before turning: its size scaled, centred where
    // the turned rectangle's centre lands. Turning this box about its centre by
    // `rotation` covers exactly the turned rectangle.
    Rect upright(const Rect& local) const {
        Vec2 centre = apply(local.center());
        float w = std::abs(local.width * scale.x), h = std::abs(local.height * scale.y);
        return {centre.x - w / 2, centre.y - h / 2, w, h};
    }
    Vec2 unapply(Vec2 canvas) const {
        auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
        Vec2 d = canvas - origin;
        if (rotation != 0) {
            UiFrame back;
            back.rotation = -rotation;
            d = back.turn(d);
        }
        return {div(d.x, scale.x), div(d.y, scale.y)};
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
