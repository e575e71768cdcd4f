/*
 * Turns interface images into textured geometry. For plain and nine-slice images, imagePieces()
 * makes rectangles paired with texture areas, cutPieces() can trim them to an area such as the one
 * from fillArea(), and appendPieces() writes them to the mesh as quads. Radial fills and ellipses
 * skip the pieces and add triangle fans around a centre vertex directly. Throughout, a position
 * and its uv are derived from the same fraction, so cutting or reshaping hides parts of the
 * texture without sliding it.
 */
#include "engine/render/image_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine::render {

namespace {

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

std::vector<ImagePiece> imagePieces(const ui::ScreenRect& rect, const SliceBorders* slices) {
    if (!slices) return {{rect, {}}};
    float l = slices->left, r = slices->right, t = slices->top, b = slices->bottom;
    // Borders of 20 and 20 in a width of 30 get k = 0.75 and become 15 each, leaving no middle.
    // Their uv stays whole, so the corners are squeezed, not cropped. The second test keeps a zero
    // sum from being divided by.
    if (l + r > rect.width && l + r > 0) {
        float k = rect.width / (l + r);
        l *= k;
        r *= k;
    }
    if (t + b > rect.height && t + b > 0) {
        float k = rect.height / (t + b);
        t *= k;
        b *= k;
    }
    // On whole pixels: pieces that meet at a fraction leave a hairline of background
    // between them as the image moves or scales (a pulsing button shows it every frame).
    auto px = [](float v) { return std::round(v); };
    // Neighbouring pieces read the same rounded entry, so they share an edge exactly: x = 10.4
    // with a left border of 8 puts both at 18.
    const std::array<float, 4> xs{px(rect.x), px(rect.x + l), px(rect.x + rect.width - r),
                                  px(rect.x + rect.width)};
    const std::array<float, 4> ys{px(rect.y), px(rect.y + t), px(rect.y + rect.height - b),
                                  px(rect.y + rect.height)};
    const UvRect& in = slices->inner;
    const std::array<float, 4> us{0, in.u0, in.u1, 1};
    const std::array<float, 4> vs{0, in.v0, in.v1, 1};
    std::vector<ImagePiece> pieces;
    for (size_t row = 0; row < 3; ++row) {
        for (size_t col = 0; col < 3; ++col) {
            float w = xs[col + 1] - xs[col], h = ys[row + 1] - ys[row];
            // Drops columns and rows that have no size, such as a missing border or a middle
            // squeezed away.
            if (w <= 0 || h <= 0) continue;
            pieces.push_back(
                {{xs[col], ys[row], w, h}, {us[col], vs[row], us[col + 1], vs[row + 1]}});
        }
    }
    return pieces;
}

// An origin that does not suit the method falls back to left for horizontal fills and bottom for
// vertical ones. For y = 100, height 200 and amount 0.25, a bottom fill gives height 50 at y =
// 250.
ui::ScreenRect fillArea(const ui::ScreenRect& rect, ui::FillMethod method, ui::FillOrigin origin,
                        float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    ui::ScreenRect out = rect;
    if (method == ui::FillMethod::Horizontal) {
        out.width = rect.width * amount;
        if (origin == ui::FillOrigin::Right) out.x = rect.x + rect.width - out.width;
    } else if (method == ui::FillMethod::Vertical) {
        out.height = rect.height * amount;
        // Bottom is the larger y on the screen.
        if (origin != ui::FillOrigin::Top) out.y = rect.y + rect.height - out.height;
    }
    return out;
}

void cutPieces(std::vector<ImagePiece>& pieces, const ui::ScreenRect& keep) {
    std::vector<ImagePiece> out;
    for (const ImagePiece& p : pieces) {
        float x0 = std::max(p.rect.x, keep.x),
              x1 = std::min(p.rect.x + p.rect.width, keep.x + keep.width);
        float y0 = std::max(p.rect.y, keep.y),
              y1 = std::min(p.rect.y + p.rect.height, keep.y + keep.height);
        // Touching edges count as outside. What passes has a positive size, so the divisions by
        // the piece's width and height below cannot be by zero.
        if (x1 <= x0 || y1 <= y0) continue;
        // Measured along the uncut piece: one spanning x 0 to 100 with u 0 to 1, kept up to x =
        // 25, ends at u = 0.25.
        auto u = [&](float x) { return lerp(p.uv.u0, p.uv.u1, (x - p.rect.x) / p.rect.width); };
        auto v = [&](float y) { return lerp(p.uv.v0, p.uv.v1, (y - p.rect.y) / p.rect.height); };
        out.push_back({{x0, y0, x1 - x0, y1 - y0}, {u(x0), v(y0), u(x1), v(y1)}});
    }
    pieces = std::move(out);
}

void appendPieces(Mesh& mesh, const std::vector<ImagePiece>& pieces, Color color) {
    for (const ImagePiece& p : pieces) {
        float x1 = p.rect.x + p.rect.width, y1 = p.rect.y + p.rect.height;
        // Corners run clockwise on the screen from the top left.
        int a = mesh.add({p.rect.x, p.rect.y}, color, {p.uv.u0, p.uv.v0});
        int b = mesh.add({x1, p.rect.y}, color, {p.uv.u1, p.uv.v0});
        int c = mesh.add({x1, y1}, color, {p.uv.u1, p.uv.v1});
        int d = mesh.add({p.rect.x, y1}, color, {p.uv.u0, p.uv.v1});
        mesh.quad(a, b, c, d);
    }
}

void appendRadialFill(Mesh& mesh, const ui::ScreenRect& rect, const UvRect& uv,
                      ui::FillOrigin origin, float amount, bool clockwise, Color color) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0) return;
    // A full turn is an ordinary quad, with no seam at the start angle.
    if (amount >= 1) {
        appendPieces(mesh, {{rect, uv}}, color);
        return;
    }
    constexpr float kPi = std::numbers::pi_v<float>;
    // Angles on the screen (y down), so a growing angle turns clockwise.
    float start = origin == ui::FillOrigin::Right    ? 0
                  : origin == ui::FillOrigin::Bottom ? kPi / 2
                  : origin == ui::FillOrigin::Left   ? kPi
                                                     : kPi * 1.5f;
    float sweep = amount * 2 * kPi * (clockwise ? 1.0f : -1.0f);
    auto add = [&](Vec2 n) {  // n in the square -1..1
        float tx = (n.x + 1) / 2, ty = (n.y + 1) / 2;
        return mesh.add({rect.x + rect.width * tx, rect.y + rect.height * ty}, color,
                        {lerp(uv.u0, uv.u1, tx), lerp(uv.v0, uv.v1, ty)});
    };
    // Pushes a direction out to the square's border by making its larger component 1. That
    // component is at least about 0.7 beforehand, so the division is sound.
    auto edge = [](float angle) {
        Vec2 d{std::cos(angle), std::sin(angle)};
        float m = std::max(std::abs(d.x), std::abs(d.y));
        return Vec2{d.x / m, d.y / m};
    };
    int centre = add({0, 0});
    std::vector<float> angles{start};
    // The square's corners the sweep passes, at 45° plus quarter turns.
    float step = kPi / 2;
    if (clockwise) {
        // Begins at the first corner strictly past the start: for 270°, floor(2.5 + 1) = 3 gives 3
        // * 90° + 45° = 315°. Without the corners, triangles would cut straight across them.
        for (float a = std::floor((start - kPi / 4) / step + 1) * step + kPi / 4; a < start + sweep;
             a += step) {
            angles.push_back(a);
        }
    } else {
        // The mirror image, first corner strictly before the start: for 270°, ceil(2.5 - 1) = 2
        // gives 225°.
        for (float a = std::ceil((start - kPi / 4) / step - 1) * step + kPi / 4; a > start + sweep;
             a -= step) {
            angles.push_back(a);
        }
    }
    angles.push_back(start + sweep);
    int previous = add(edge(angles.front()));
    for (size_t i = 1; i < angles.size(); ++i) {
        // Corners land exactly on the square's corners, not a float hair inside.
        Vec2 n = edge(angles[i]);
        // The last angle is where the sweep ends, usually partway along a side, so it must not be
        // snapped.
        if (i + 1 < angles.size()) n = {n.x > 0 ? 1.0f : -1.0f, n.y > 0 ? 1.0f : -1.0f};
        int next = add(n);
        mesh.triangle(centre, previous, next);
        previous = next;
    }
}

void appendEllipse(Mesh& mesh, const ui::ScreenRect& rect, const UvRect& uv, Color color) {
    if (rect.width <= 0 || rect.height <= 0) return;
    constexpr float kPi = std::numbers::pi_v<float>;
    // Segments so the chord's sag r(1 - cos(pi/n)) stays under a quarter pixel.
    float radius = std::max(rect.width, rect.height) / 2;
    int segments = 12;
    // The longer side sets the count for the whole oval. At radius 50 the sag is about 1.7 pixels
    // with 12 segments, 0.43 with 24 and 0.11 with 48, so 48 are used. Doubling stops at 384 at
    // the latest, as 192 still passes the first test.
    while (segments < 256 && radius * (1 - std::cos(kPi / static_cast<float>(segments))) > 0.25f) {
        segments *= 2;
    }
    auto add = [&](float tx, float ty) {
        return mesh.add({rect.x + rect.width * tx, rect.y + rect.height * ty}, color,
                        {lerp(uv.u0, uv.u1, tx), lerp(uv.v0, uv.v1, ty)});
    };
    int centre = add(0.5f, 0.5f);
    int first = -1, previous = -1;
    for (int i = 0; i < segments; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        int at = add(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
        if (previous >= 0) mesh.triangle(centre, previous, at);
        if (first < 0) first = at;
        previous = at;
    }
    // Closes the fan with the first rim vertex itself, so no gap can come from rounding at a full
    // turn.
    mesh.triangle(centre, previous, first);
}

}  // namespace engine::render
