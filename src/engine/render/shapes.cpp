#include "engine/render/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::render {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Up to this turn a joint shares one mitred section; the miter then sticks out by at most
// 2.4 % of the width, which reads as round.
constexpr float kSmoothTurnCos = 0.9063f;  // cos 25°

Vec2 perp(Vec2 d) {
    return {-d.y, d.x};
}
float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Points of the unit circle, made once: a round piece looks its directions up here instead
// of paying a sine and a cosine for every vertex. Between two neighbours the chord strays
// from the circle by under five millionths of the radius.
constexpr int kCirclePoints = 1024;

const std::array<Vec2, kCirclePoints + 1>& unitCircle() {
    static const std::array<Vec2, kCirclePoints + 1> table = [] {
        std::array<Vec2, kCirclePoints + 1> t{};
        for (int i = 0; i <= kCirclePoints; ++i) {
            double a = 2 * std::numbers::pi * i / kCirclePoints;
            t[static_cast<size_t>(i)] = {static_cast<float>(std::cos(a)),
                                         static_cast<float>(std::sin(a))};
        }
        return t;
    }();
    return table;
}

// `v` turned counter-clockwise by `radians` (any sign, any size).
Vec2 rotate(Vec2 v, float radians) {
    float turns = radians / (2 * kPi);
    float at = (turns - std::floor(turns)) * kCirclePoints;
    int i = std::clamp(static_cast<int>(at), 0, kCirclePoints - 1);
    const auto& table = unitCircle();
    Vec2 a = table[static_cast<size_t>(i)], b = table[static_cast<size_t>(i) + 1];
    float f = at - static_cast<float>(i);
    float c = a.x + (b.x - a.x) * f, s = a.y + (b.y - a.y) * f;
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Across the stroke: a solid core, then the feather fading to nothing.
struct Profile {
    float core;
    float outer;
    float alpha;  // below the feather width a line gets fainter instead of thinner
};

Profile profileFor(float width, float feather) {
    float h = std::max(width, 0.0f) * 0.5f;
    if (feather <= 0) return {h, h, 1};
    if (h >= feather * 0.5f) return {h - feather * 0.5f, h + feather * 0.5f, 1};
    return {0, h + feather * 0.5f, 2 * h / feather};
}

Color coreColor(Color c, const Profile& p) {
    return c.withAlpha(c.a * p.alpha);
}

// Four vertices across the strip at p: outer edge, core edge, core edge, outer edge.
int addSection(Mesh& m, Vec2 p, Vec2 normal, float scale, const Profile& pr, Color c) {
    Color core = coreColor(c, pr);
    Color edge = c.withAlpha(0);
    int first = m.add(p + normal * (pr.outer * scale), edge);
    m.add(p + normal * (pr.core * scale), core);
    m.add(p - normal * (pr.core * scale), core);
    m.add(p - normal * (pr.outer * scale), edge);
    return first;
}

void joinSections(Mesh& m, int a, int b) {
    for (int k = 0; k < 3; ++k) m.quad(a + k, a + k + 1, b + k + 1, b + k);
}

// Angle step that keeps an arc of this radius within a tenth of a pixel of a true circle;
// coarser and the soft edge visibly scallops.
float arcStep(float radius) {
    float step = radius > 0.1f ? 2 * std::acos(1 - 0.1f / radius) : kPi / 2;
    return std::clamp(step, kPi / 64, kPi / 4);
}

// A round piece around p, from direction `from` turning by `angle` radians.
void addFan(Mesh& m, Vec2 p, Vec2 from, float angle, const Profile& pr, Color c) {
    int steps = std::max(1, static_cast<int>(std::ceil(std::abs(angle) / arcStep(pr.outer))));
    Color core = coreColor(c, pr);
    Color edge = c.withAlpha(0);
    int center = m.add(p, core);
    int prevCore = -1, prevOuter = -1;
    for (int k = 0; k <= steps; ++k) {
        Vec2 dir = rotate(from, angle * static_cast<float>(k) / static_cast<float>(steps));
        int coreV = m.add(p + dir * pr.core, core);
        int outerV = m.add(p + dir * pr.outer, edge);
        if (k > 0) {
            if (pr.core > 0) m.triangle(center, prevCore, coreV);
            m.quad(prevCore, prevOuter, outerV, coreV);
        }
        prevCore = coreV;
        prevOuter = outerV;
    }
}

float signedArea(std::span<const Vec2> pts) {
    float a = 0;
    for (size_t i = 0, n = pts.size(); i < n; ++i) a += cross(pts[i], pts[(i + 1) % n]);
    return a * 0.5f;
}

bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Counter-clockwise a, b, c (in the maths sense); edges count as inside.
    return cross(b - a, p - a) >= 0 && cross(c - b, p - b) >= 0 && cross(a - c, p - c) >= 0;
}

}  // namespace

void appendStroke(Mesh& mesh, std::span<const Vec2> points, const StrokeStyle& style) {
    std::vector<Vec2> q;
    q.reserve(points.size());
    for (Vec2 p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (q.empty() || distance(q.back(), p) > 1e-3f) q.push_back(p);
    }
    if (q.empty()) return;
    if (q.size() == 1) {
        addFan(mesh, q[0], {1, 0}, 2 * kPi, profileFor(style.startWidth, style.feather),
               style.startColor);
        return;
    }

    size_t n = q.size();
    std::vector<float> along(n, 0);
    for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + distance(q[i - 1], q[i]);
    std::vector<Profile> profile(n);
    std::vector<Color> color(n);
    for (size_t i = 0; i < n; ++i) {
        float t = along[i] / along[n - 1];
        profile[i] =
            profileFor(style.startWidth + (style.endWidth - style.startWidth) * t, style.feather);
        color[i] = Color::lerp(style.startColor, style.endColor, t);
    }
    std::vector<Vec2> dir(n - 1), normal(n - 1);
    for (size_t j = 0; j + 1 < n; ++j) {
        dir[j] = (q[j + 1] - q[j]).normalized();
        normal[j] = perp(dir[j]);
    }

    int prev = addSection(mesh, q[0], normal[0], 1, profile[0], color[0]);
    for (size_t i = 1; i + 1 < n; ++i) {
        Vec2 in = dir[i - 1], out = dir[i];
        float cosTurn = in.dot(out);
        if (cosTurn >= kSmoothTurnCos) {
            Vec2 miter = (normal[i - 1] + normal[i]).normalized();
            int s =
                addSection(mesh, q[i], miter, 1 / miter.dot(normal[i - 1]), profile[i], color[i]);
            joinSections(mesh, prev, s);
            prev = s;
            continue;
        }
        // A sharp turn: end this segment square, fill the outside of the corner with a
        // round piece and start the next segment fresh. The inside overlaps a little.
        int e = addSection(mesh, q[i], normal[i - 1], 1, profile[i], color[i]);
        joinSections(mesh, prev, e);
        float turn = cross(in, out);
        if (std::abs(turn) < 1e-6f && cosTurn < 0) {
            addFan(mesh, q[i], normal[i - 1], -kPi, profile[i], color[i]);  // doubles back
        } else {
            Vec2 from = turn > 0 ? -normal[i - 1] : normal[i - 1];
            addFan(mesh, q[i], from, std::atan2(turn, cosTurn), profile[i], color[i]);
        }
        prev = addSection(mesh, q[i], normal[i], 1, profile[i], color[i]);
    }
    int last = addSection(mesh, q[n - 1], normal[n - 2], 1, profile[n - 1], color[n - 1]);
    joinSections(mesh, prev, last);

    addFan(mesh, q[0], normal[0], kPi, profile[0], color[0]);
    addFan(mesh, q[n - 1], -normal[n - 2], kPi, profile[n - 1], color[n - 1]);
}

void appendCircle(Mesh& mesh, Vec2 center, float radius, Color color, float feather) {
    if (!(radius > 0)) return;
    addFan(mesh, center, {1, 0}, 2 * kPi, profileFor(radius * 2, feather), color);
}

void appendPolygon(Mesh& mesh, std::span<const Vec2> outline, Color color, float feather) {
    size_t n = outline.size();
    if (n < 3) return;
    float area = signedArea(outline);
    if (std::abs(area) < 1e-6f) return;

    int base = static_cast<int>(mesh.vertices.size());
    for (Vec2 p : outline) mesh.add(p, color);
    for (int i : triangulate(outline)) mesh.indices.push_back(base + i);
    if (feather <= 0) return;

    // Outward is to the right of each edge for counter-clockwise (maths sense) outlines.
    float side = area > 0 ? 1.0f : -1.0f;
    auto outward = [&](Vec2 a, Vec2 b) {
        Vec2 e = (b - a).normalized();
        return Vec2{e.y, -e.x} * side;
    };
    int ring = static_cast<int>(mesh.vertices.size());
    for (size_t i = 0; i < n; ++i) {
        Vec2 before = outward(outline[(i + n - 1) % n], outline[i]);
        Vec2 after = outward(outline[i], outline[(i + 1) % n]);
        Vec2 miter = (before + after).normalized();
        if (miter == Vec2{}) miter = after;
        // A needle-sharp corner would throw its feather far out; four widths is plenty.
        float scale = 1 / std::max(miter.dot(before), 0.25f);
        mesh.add(outline[i] + miter * (feather * scale), color.withAlpha(0));
    }
    for (size_t i = 0; i < n; ++i) {
        int j = static_cast<int>((i + 1) % n);
        mesh.quad(base + static_cast<int>(i), ring + static_cast<int>(i), ring + j, base + j);
    }
}

void appendQuad(Mesh& mesh, const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs,
                Color color) {
    int a = mesh.add(corners[0], color, uvs[0]);
    int b = mesh.add(corners[1], color, uvs[1]);
    int c = mesh.add(corners[2], color, uvs[2]);
    int d = mesh.add(corners[3], color, uvs[3]);
    mesh.quad(a, b, c, d);
}

std::vector<int> triangulate(std::span<const Vec2> polygon) {
    std::vector<int> out;
    int n = static_cast<int>(polygon.size());
    if (n < 3) return out;
    std::vector<int> left(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) left[static_cast<size_t>(i)] = i;
    if (signedArea(polygon) < 0) std::reverse(left.begin(), left.end());

    while (left.size() > 3) {
        size_t m = left.size();
        bool clipped = false;
        for (size_t i = 0; i < m && !clipped; ++i) {
            int ia = left[(i + m - 1) % m], ib = left[i], ic = left[(i + 1) % m];
            Vec2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
            if (cross(b - a, c - b) <= 1e-9f) continue;  // reflex or flat: not an ear
            bool empty = true;
            for (int k : left) {
                if (k == ia || k == ib || k == ic) continue;
                Vec2 p = polygon[k];
                if (p == a || p == b || p == c) continue;
                if (insideTriangle(p, a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) break;  // self-crossing: fall back to a fan below
    }
    for (size_t i = 1; i + 1 < left.size(); ++i)
        out.insert(out.end(), {left[0], left[i], left[i + 1]});
    return out;
}

}  // namespace engine::render
