#include "engine/render/liquid_outline.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::render {

void Outlines::trace(const FieldGrid& grid, float level, float margin) {
    clear();
    segments_.clear();
    // The grid with a ring of empty corners round it, corner (i, j) for i in
    // [−1, columns + 1] and j in [−1, rows + 1].
    const int w = grid.columns + 3, h = grid.rows + 3;
    const size_t edges = static_cast<size_t>(w) * static_cast<size_t>(h) * 2;
    if (startingOn_.size() < edges) startingOn_.assign(edges, -1);
    const size_t stride = static_cast<size_t>(grid.columns + 1);
    auto real = [&](int i, int j) {
        return i >= 0 && j >= 0 && i <= grid.columns && j <= grid.rows;
    };
    auto value = [&](int i, int j) {
        return real(i, j) ? grid.corners[static_cast<size_t>(j) * stride + static_cast<size_t>(i)]
                          : 0.0f;
    };
    auto position = [&](int i, int j) {
        return grid.origin + Vec2{static_cast<float>(i), static_cast<float>(j)} * grid.cell;
    };
    auto across = [&](int i, int j) { return (j + 1) * w + (i + 1); };        // (i,j)-(i+1,j)
    auto down = [&](int i, int j) { return w * h + (j + 1) * w + (i + 1); };  // (i,j)-(i,j+1)
    const float root = std::cbrt(level);
    // Where the level falls between two corners, one in and one out.
    auto cut = [&](int ia, int ja, int ib, int jb) {
        Vec2 a = position(ia, ja), b = position(ib, jb);
        if (!real(ia, ja)) return b + (a - b) * (margin / grid.cell);
        if (!real(ib, jb)) return a + (b - a) * (margin / grid.cell);
        float ra = std::cbrt(value(ia, ja)), rb = std::cbrt(value(ib, jb));
        float s = std::clamp((root - ra) / (rb - ra), 0.0f, 1.0f);
        return a + (b - a) * s;
    };

    for (int j = -1; j <= grid.rows; ++j) {
        for (int i = -1; i <= grid.columns; ++i) {
            // Corners round the cell in order, and the edge after each.
            const std::array<std::pair<int, int>, 4> at{
                {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}}};
            std::array<float, 4> f;
            int in = 0;
            for (size_t k = 0; k < 4; ++k) {
                f[k] = value(at[k].first, at[k].second);
                in += f[k] >= level ? 1 : 0;
            }
            if (in == 0 || in == 4) continue;
            const std::array<int, 4> edge{across(i, j), down(i + 1, j), across(i, j + 1),
                                          down(i, j)};
            // Walking round, the inside is left on an exit and found again on an entry; the
            // outline runs from an exit to an entry with the inside on the walk's side.
            std::array<int, 4> kind{};  // +1 exit, −1 entry
            for (size_t k = 0; k < 4; ++k) {
                bool a = f[k] >= level, b = f[(k + 1) % 4] >= level;
                kind[k] = a == b ? 0 : (a ? 1 : -1);
            }
            // Two opposite corners in: joined through the middle when the middle is in.
            bool saddle = in == 2 && kind[0] != 0 && kind[1] != 0;
            bool joined = (f[0] + f[1] + f[2] + f[3]) * 0.25f >= level;
            for (size_t k = 0; k < 4; ++k) {
                if (kind[k] != 1) continue;
                size_t to = (k + 1) % 4;
                if (saddle) {
                    to = joined ? (k + 1) % 4 : (k + 3) % 4;
                } else {
                    while (kind[to] != -1) to = (to + 1) % 4;
                }
                auto [ia, ja] = at[k];
                auto [ib, jb] = at[(k + 1) % 4];
                startingOn_[static_cast<size_t>(edge[k])] = static_cast<int>(segments_.size());
                touched_.push_back(edge[k]);
                segments_.push_back({cut(ia, ja, ib, jb), edge[to], false});
            }
        }
    }
    for (Segment& s : segments_) {
        if (s.used) continue;
        Segment* at = &s;
        while (at && !at->used) {
            at->used = true;
            points_.push_back(at->from);
            int next = startingOn_[static_cast<size_t>(at->toEdge)];
            at = next < 0 ? nullptr : &segments_[static_cast<size_t>(next)];
        }
        ends_.push_back(points_.size());
    }
    for (int e : touched_) startingOn_[static_cast<size_t>(e)] = -1;
    touched_.clear();
}

namespace {

float distanceToLine(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 d = b - a;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    Vec2 ap = p - a;
    if (len < 1e-6f) return std::sqrt(ap.x * ap.x + ap.y * ap.y);
    return std::abs(d.x * ap.y - d.y * ap.x) / len;
}

}  // namespace

void Outlines::simplify(float tolerance) {
    size_t write = 0, from = 0;
    for (size_t& end : ends_) {
        const size_t n = end - from;
        const size_t next = end;
        const Vec2* p = points_.data() + from;
        keep_.assign(n, 0);
        if (n <= 4) {
            std::fill(keep_.begin(), keep_.end(), 1);
        } else {
            // Split the loop at its first point and the point furthest from it, then keep the
            // furthest point of each stretch from its chord while that is beyond tolerance.
            size_t far = 0;
            float best = -1;
            for (size_t k = 1; k < n; ++k) {
                Vec2 d = p[k] - p[0];
                if (d.x * d.x + d.y * d.y > best) {
                    best = d.x * d.x + d.y * d.y;
                    far = k;
                }
            }
            keep_[0] = keep_[far] = 1;
            stack_.clear();
            stack_.push_back({0, far});
            stack_.push_back({far, n});
            while (!stack_.empty()) {
                auto [a, b] = stack_.back();
                stack_.pop_back();
                Vec2 pa = p[a], pb = p[b % n];
                size_t worst = a;
                float most = tolerance;
                for (size_t k = a + 1; k < b; ++k) {
                    float d = distanceToLine(p[k], pa, pb);
                    if (d > most) {
                        most = d;
                        worst = k;
                    }
                }
                if (worst == a) continue;
                keep_[worst] = 1;
                stack_.push_back({a, worst});
                stack_.push_back({worst, b});
            }
        }
        for (size_t k = 0; k < n; ++k) {
            if (keep_[k]) points_[write++] = points_[from + k];
        }
        end = write;
        from = next;
    }
    points_.resize(write);
}

}  // namespace engine::render
