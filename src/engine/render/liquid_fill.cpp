#include "engine/render/liquid_fill.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

void LoopFill::addLoop(std::span<const Vec2> loop) {
    for (size_t k = 0; k < loop.size(); ++k) {
        Vec2 a = loop[k], b = loop[(k + 1) % loop.size()];
        if (a.y == b.y) continue;  // flat: no slab has it as a side
        if (a.y > b.y) std::swap(a, b);
        edges_.push_back({a, b.y, (b.x - a.x) / (b.y - a.y)});
    }
}

namespace {

// The renderer draws a solid axis-aligned rectangle in whole pixels, given as two
// triangles in a row, without working through its bounding box as it does for any other
// triangle: a large trapezoid is cheaper as such a rectangle with eight thin triangles
// round it, once the rectangle is larger than about this many pixels.
constexpr float kRectangleWorthIt = 1200;

void trapezoid(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color color, Mesh& out) {
    // a-b on top, d-c below, left to right; either side may be a point.
    constexpr float kPoint = 1e-3f;
    bool topPoint = b.x - a.x <= kPoint, bottomPoint = c.x - d.x <= kPoint;
    if (topPoint && bottomPoint) return;
    int ia = out.add(topPoint ? (a + b) * 0.5f : a, color);
    int ib = topPoint ? ia : out.add(b, color);
    int ic = out.add(bottomPoint ? (c + d) * 0.5f : c, color);
    int id = bottomPoint ? ic : out.add(d, color);
    if (ia == ib) {
        out.triangle(ia, ic, id);
    } else if (ic == id) {
        out.triangle(ia, ib, ic);
    } else {
        out.quad(ia, ib, ic, id);
    }
}

}  // namespace

void LoopFill::emit(const Open& t, float bottom, Color color, Mesh& out) const {
    if (!(bottom > t.top)) return;
    const Edge& l = edges_[static_cast<size_t>(t.left)];
    const Edge& r = edges_[static_cast<size_t>(t.right)];
    Vec2 a{l.at(t.top), t.top}, b{r.at(t.top), t.top};
    Vec2 c{r.at(bottom), bottom}, d{l.at(bottom), bottom};
    const float y0 = std::ceil(t.top), y1 = std::floor(bottom);
    const float x0 = std::ceil(std::max(l.at(y0), l.at(y1)));
    const float x1 = std::floor(std::min(r.at(y0), r.at(y1)));
    if (y1 > y0 && x1 > x0 && (x1 - x0) * (y1 - y0) >= kRectangleWorthIt) {
        // The rectangle, top left first and bottom right second in both triangles.
        int p = out.add({x0, y0}, color), q = out.add({x1, y0}, color);
        int s = out.add({x1, y1}, color), u = out.add({x0, y1}, color);
        out.quad(p, q, s, u);
        // Round it: the slivers above and below, then those to either side.
        Vec2 lt{l.at(y0), y0}, rt{r.at(y0), y0}, lb{l.at(y1), y1}, rb{r.at(y1), y1};
        trapezoid(a, b, rt, lt, color, out);
        trapezoid(lb, rb, c, d, color, out);
        trapezoid(lt, {x0, y0}, {x0, y1}, lb, color, out);
        trapezoid({x1, y0}, rt, rb, {x1, y1}, color, out);
        return;
    }
    trapezoid(a, b, c, d, color, out);
}

void LoopFill::fill(Color color, Mesh& out) {
    if (edges_.size() < 2) return;
    byTop_.resize(edges_.size());
    ys_.clear();
    for (size_t k = 0; k < edges_.size(); ++k) {
        byTop_[k] = static_cast<int>(k);
        ys_.push_back(edges_[k].top.y);
        ys_.push_back(edges_[k].bottom);
    }
    std::sort(byTop_.begin(), byTop_.end(), [&](int a, int b) {
        return edges_[static_cast<size_t>(a)].top.y < edges_[static_cast<size_t>(b)].top.y;
    });
    std::sort(ys_.begin(), ys_.end());
    ys_.erase(std::unique(ys_.begin(), ys_.end()), ys_.end());

    active_.clear();
    open_.clear();
    size_t added = 0;
    for (size_t s = 0; s + 1 < ys_.size(); ++s) {
        const float y0 = ys_[s], y1 = ys_[s + 1], mid = (y0 + y1) * 0.5f;
        std::erase_if(active_, [&](int e) { return edges_[static_cast<size_t>(e)].bottom <= y0; });
        while (added < byTop_.size() && edges_[static_cast<size_t>(byTop_[added])].top.y <= y0) {
            active_.push_back(byTop_[added++]);
        }
        // In order across the slab; mostly in order already from the slab before.
        x_.resize(active_.size());
        for (size_t k = 0; k < active_.size(); ++k) {
            x_[k] = edges_[static_cast<size_t>(active_[k])].at(mid);
            for (size_t m = k; m > 0 && x_[m] < x_[m - 1]; --m) {
                std::swap(x_[m], x_[m - 1]);
                std::swap(active_[m], active_[m - 1]);
            }
        }
        // Inside between the first and second edge, the third and fourth, and so on. A pair
        // that was open over the slab above runs on; the others end here.
        next_.clear();
        for (size_t k = 0; k + 1 < active_.size(); k += 2) {
            int l = active_[k], r = active_[k + 1];
            float top = y0;
            for (Open& o : open_) {
                if (o.left == l && o.right == r) {
                    top = o.top;
                    o.left = -1;  // taken on
                    break;
                }
            }
            next_.push_back({l, r, top});
        }
        for (const Open& o : open_) {
            if (o.left >= 0) emit(o, y0, color, out);
        }
        std::swap(open_, next_);
    }
    for (const Open& o : open_) emit(o, ys_.back(), color, out);
    open_.clear();
}

}  // namespace engine::render
