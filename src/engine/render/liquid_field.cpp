#include "engine/render/liquid_field.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine::render {
namespace {

// How far a drop's bump reaches, over the rim radius of a lone drop. Narrower and a row of
// touching drops shows its beads again; wider and drops merge from further off and a
// heap grows fat. At 1.6 the rim of a row of touching drops runs straight (within a tenth
// of a pixel), the outline of a heap stays where the outer drops' rims are, and the
// bodies of two drops join at 1.75 diameters apart, where plain rim discs would touch.
constexpr float kReachOverRim = 1.6f;
// Grid corners per reach of a bump: enough that the straight pieces of an outline read as
// a curve, few enough to keep the triangles few, for each one costs the software renderer
// at least half a microsecond, however small. Cells are whole pixels, 1 to 6.
constexpr float kCellsPerReach = 4;
constexpr float kMinCell = 1;
constexpr float kMaxCell = 6;

// The most area (pixels²) a piece of a feather's strip may span across and along: the
// software renderer works over each triangle's bounding box, so a long slanting piece pays
// for far more than it covers; each piece costs a fixed price as well.
constexpr float kPieceBox = 256;

// How far (over half a feather) a fill runs in under the strip or the fill next to it: edge
// to edge the software renderer leaves odd pixels of neither along a slanting line.
constexpr float kOverlap = 0.5f;

// The bump over the squared distance (over the squared reach): (1 - q)^3, smooth where it
// ends and with no square root to take. Made once, looked up with linear steps between.
constexpr int kKernelSteps = 256;

const std::array<float, kKernelSteps + 2>& kernelTable() {
    static const std::array<float, kKernelSteps + 2> table = [] {
        std::array<float, kKernelSteps + 2> t{};
        for (int i = 0; i <= kKernelSteps; ++i) {
            double u = 1 - static_cast<double>(i) / kKernelSteps;
            t[static_cast<size_t>(i)] = static_cast<float>(u * u * u);
        }
        t[kKernelSteps + 1] = 0;  // so that q just under 1 needs no special case
        return t;
    }();
    return table;
}

float kernel(float q) {
    if (!(q < 1)) return 0;
    float at = std::max(q, 0.0f) * kKernelSteps;
    int i = static_cast<int>(at);
    const auto& table = kernelTable();
    float a = table[static_cast<size_t>(i)], b = table[static_cast<size_t>(i) + 1];
    return a + (b - a) * (at - static_cast<float>(i));
}

void append(Mesh& out, const Mesh& more) {
    int base = static_cast<int>(out.vertices.size());
    out.vertices.insert(out.vertices.end(), more.vertices.begin(), more.vertices.end());
    for (int i : more.indices) out.indices.push_back(base + i);
}

}  // namespace

float LiquidField::kernelAt(float distance) const {
    return kernel(distance * distance * invReach2_);
}

void LiquidField::setLook(const LiquidLook& look) {
    float outer = std::max(look.rimRadius, look.bodyRadius);
    float feather = std::max(look.feather, 0.0f);
    // The rim's feather must end inside the reach, or the whole grid would be "rim".
    reach_ = std::max(outer * kReachOverRim, outer + 2 * feather + 0.5f);
    invReach2_ = 1 / (reach_ * reach_);
    rim_ = look.rim;
    body_ = look.body;
}

void LiquidField::setLevels(const LiquidLook& look) {
    // The outlines are the middles of the feathers. A loop's straight pieces lie a little
    // inside a round outline: a chord across a cell, its ends placed a little inside too
    // (the root is not quite linear along an edge), on a round outline about
    // cell² / (6 × radius). The levels are taken that much further out. Thinning cuts a
    // little more across its chords but keeps the points furthest out, where the traced
    // outline already lies a little outside: the two about even out.
    auto level = [&](float r) {
        float back = cell_ * cell_ / (6 * std::max(r, cell_));
        // A grid coarsened for a huge target must still leave the rim inside the reach.
        return kernelAt(std::clamp(r + back, 0.0f, reach_ * 0.95f));
    };
    feather_ = std::max(look.feather, 0.0f);
    rimLevel_ = level(look.rimRadius);
    bodyLevel_ = level(look.bodyRadius);
    // A rim no wider than the body's feather would not show.
    hasRim_ = look.rimRadius > look.bodyRadius;
}

void LiquidField::build(std::span<const Vec2> centres, const LiquidLook& look,
                        const PixelArea& area, Mesh& out) {
    columns_ = rows_ = 0;
    used_ = 0;
    if (!(look.rimRadius > 0 || look.bodyRadius > 0) || !(area.w > 0 && area.h > 0)) return;
    setLook(look);
    float r = reach_;
    auto touches = [&](Vec2 c) {
        return std::isfinite(c.x) && std::isfinite(c.y) && c.x + r > area.x &&
               c.x - r < area.x + area.w && c.y + r > area.y && c.y - r < area.y + area.h;
    };
    Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 hi{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (Vec2 c : centres) {
        if (!touches(c)) continue;
        lo = {std::min(lo.x, c.x - r), std::min(lo.y, c.y - r)};
        hi = {std::max(hi.x, c.x + r), std::max(hi.y, c.y + r)};
        ++used_;
    }
    if (used_ == 0) return;
    lo = {std::max(lo.x, area.x), std::max(lo.y, area.y)};
    hi = {std::min(hi.x, area.x + area.w), std::min(hi.y, area.y + area.h)};

    // Corners on multiples of the cell size: the grid stays put while the water moves, so
    // an outline does not shimmer from one frame to the next.
    // Whole pixels: the software renderer leaves hairline gaps between triangles that meet
    // along a line between pixel centres, and the runs meet their neighbours on grid lines.
    cell_ = std::clamp(std::round(r / kCellsPerReach), kMinCell, kMaxCell);
    for (;;) {
        origin_ = {std::floor(lo.x / cell_) * cell_, std::floor(lo.y / cell_) * cell_};
        columns_ = std::max(1, static_cast<int>(std::ceil((hi.x - origin_.x) / cell_)));
        rows_ = std::max(1, static_cast<int>(std::ceil((hi.y - origin_.y) / cell_)));
        size_t cells = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
        if (cells <= kMaxCells) break;
        cell_ = std::ceil(
            cell_ * std::sqrt(static_cast<float>(cells) / static_cast<float>(kMaxCells)) * 1.01f);
    }
    setLevels(look);
    corners_.assign(static_cast<size_t>(columns_ + 1) * static_cast<size_t>(rows_ + 1), 0.0f);
    for (Vec2 c : centres) {
        if (touches(c)) splat(c);
    }
    surface(out);
}

void LiquidField::splat(Vec2 c) {
    float r = reach_;
    auto span = [&](float at, float origin, int last) {
        int from = static_cast<int>(std::ceil((at - r - origin) / cell_));
        int to = static_cast<int>(std::floor((at + r - origin) / cell_));
        return std::pair{std::max(from, 0), std::min(to, last)};
    };
    auto [i0, i1] = span(c.x, origin_.x, columns_);
    auto [j0, j1] = span(c.y, origin_.y, rows_);
    size_t stride = static_cast<size_t>(columns_ + 1);
    for (int j = j0; j <= j1; ++j) {
        float dy = origin_.y + static_cast<float>(j) * cell_ - c.y;
        float qy = dy * dy * invReach2_;
        if (qy >= 1) continue;
        float* row = corners_.data() + static_cast<size_t>(j) * stride;
        for (int i = i0; i <= i1; ++i) {
            float dx = origin_.x + static_cast<float>(i) * cell_ - c.x;
            row[i] += kernel(qy + dx * dx * invReach2_);
        }
    }
}

void LiquidField::strip(const Outlines& loops, Color color, std::vector<Vec2>& inner,
                        std::vector<Vec2>& deep, std::vector<size_t>& ends, Mesh& out) {
    inner.clear();
    deep.clear();
    ends.clear();
    out.clear();
    const float half = feather_ * 0.5f;
    const Color clear = color.withAlpha(0);
    auto normal = [](Vec2 a, Vec2 b) {
        Vec2 d = b - a;
        float len = std::sqrt(d.x * d.x + d.y * d.y);
        return len > 1e-6f ? Vec2{-d.y / len, d.x / len} : Vec2{0, 0};
    };
    for (size_t k = 0; k < loops.loops(); ++k) {
        std::span<const Vec2> loop = loops.loop(k);
        const size_t n = loop.size();
        if (n < 3) continue;
        offsets_.clear();
        Vec2 before = normal(loop[n - 1], loop[0]);
        for (size_t m = 0; m < n; ++m) {
            Vec2 after = normal(loop[m], loop[(m + 1) % n]);
            // Along the bisector, as far as keeps both neighbouring edges half a feather
            // off; no more than twice that at a sharp corner.
            Vec2 mean = before + after;
            float len = std::sqrt(mean.x * mean.x + mean.y * mean.y);
            Vec2 bisector = len > 1e-6f ? mean * (1 / len) : after;
            float cosine = bisector.x * after.x + bisector.y * after.y;
            offsets_.push_back(bisector * (half / std::max(cosine, 0.5f)));
            inner.push_back(loop[m] + offsets_.back() * (1 - kOverlap));
            deep.push_back(loop[m] + offsets_.back() * (1 + kOverlap));
            before = after;
        }
        ends.push_back(inner.size());
        if (!(half > 0)) continue;
        const int first = static_cast<int>(out.vertices.size());
        for (size_t m = 0; m < n; ++m) {
            const size_t m1 = (m + 1) % n;
            Vec2 in0 = loop[m] + offsets_[m], out0 = loop[m] - offsets_[m];
            Vec2 in1 = loop[m1] + offsets_[m1], out1 = loop[m1] - offsets_[m1];
            // The renderer works over each triangle's bounding box: a long slanting piece
            // is cut shorter, so as not to pay for the empty corners of its box.
            Vec2 d = loop[m1] - loop[m];
            int pieces = std::clamp(
                static_cast<int>(std::ceil(std::sqrt(std::abs(d.x * d.y) / kPieceBox))), 1, 64);
            for (int p = 0; p < pieces; ++p) {
                float t = static_cast<float>(p) / static_cast<float>(pieces);
                out.add(in0 + (in1 - in0) * t, color);
                out.add(out0 + (out1 - out0) * t, clear);
            }
        }
        const int count = (static_cast<int>(out.vertices.size()) - first) / 2;
        for (int m = 0; m < count; ++m) {
            int a = first + 2 * m, b = first + 2 * ((m + 1) % count);
            out.quad(a + 1, b + 1, b, a);
        }
    }
}

void LiquidField::surface(Mesh& out) {
    const FieldGrid grid{corners_.data(), columns_, rows_, origin_, cell_};
    // Where the field is still high at the grid's edge (cut at the area), the outline runs
    // half a feather beyond it, so the solid part reaches the edge.
    const float margin = feather_ * 0.5f;
    bodyLoops_.trace(grid, bodyLevel_, margin);
    bodyLoops_.simplify(kTolerance);
    if (hasRim_) {
        rimLoops_.trace(grid, rimLevel_, margin);
        rimLoops_.simplify(kTolerance);
    } else {
        rimLoops_.clear();
    }
    if (hasRim_) {
        strip(rimLoops_, rim_, rimInner_, rimDeep_, rimEnds_, rimStrip_);
    } else {
        rimInner_.clear();
        rimDeep_.clear();
        rimEnds_.clear();
        rimStrip_.clear();
    }
    strip(bodyLoops_, body_, bodyInner_, bodyDeep_, bodyEnds_, bodyStrip_);
    auto add = [&](const std::vector<Vec2>& points, const std::vector<size_t>& ends) {
        size_t from = 0;
        for (size_t end : ends) {
            fill_.addLoop({points.data() + from, end - from});
            from = end;
        }
    };
    // The rim is filled on under the body's strips, which are laid over it, so the rim
    // shows through where the body fades; it ends a little way under the body's fill.
    if (hasRim_) {
        fill_.clear();
        add(rimInner_, rimEnds_);
        add(bodyDeep_, bodyEnds_);
        fill_.fill(rim_, out);
        append(out, rimStrip_);
    }
    append(out, bodyStrip_);
    fill_.clear();
    add(bodyInner_, bodyEnds_);
    fill_.fill(body_, out);
}

}  // namespace engine::render
