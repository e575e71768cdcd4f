/*
 * Turns shapes and images in world units into pixel triangles and gathers them into batches. Each
 * drawing call rebuilds scratch_ and passes it to drawMesh(), which appends it to batch_.
 * Positions are converted at once, so begin() must set the view first. A batch knows neither
 * target nor clip, so flush() has to run before either changes.
 */
#include "engine/render/painter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sprite.h"
#include "engine/render/sprite_textures.h"

namespace engine::render {
namespace {

// Big batches are fine for SDL, but an index range this size keeps any one call modest.
constexpr size_t kMaxBatchVertices = 1 << 16;

}  // namespace

void Painter::fillCircle(Vec2 center, float radius, Color color) {
    scratch_.clear();
    appendCircle(scratch_, toPixels(center), radius * view_.pixelsPerUnit, color);
    submitScratch(nullptr);
}

void Painter::fillPolygon(std::span<const Vec2> outline, Color color) {
    pixels_.clear();
    for (Vec2 p : outline) pixels_.push_back(toPixels(p));
    scratch_.clear();
    appendPolygon(scratch_, pixels_, color);
    submitScratch(nullptr);
}

void Painter::stroke(std::span<const Vec2> points, const StrokeStyle& style) {
    pixels_.clear();
    for (Vec2 p : points) pixels_.push_back(toPixels(p));
    StrokeStyle px = style;
    px.startWidth *= view_.pixelsPerUnit;
    px.endWidth *= view_.pixelsPerUnit;
    scratch_.clear();
    appendStroke(scratch_, pixels_, px);
    submitScratch(nullptr);
}

void Painter::drawSprite(const Sprite& sprite, const Placement& placement) {
    if (!sprite.image) return;
    // Sprite size on screen over its art size: 2 units at 100 pixels a unit over 50 pixels of art
    // gives 4. Negative sides mirror the image, hence the abs().
    Vec2 art = sprite.pixelSize();
    // Rasterise for the bigger of the two stretches so neither side gets blurry.
    float scale = std::max(std::abs(placement.size.x) * view_.pixelsPerUnit / art.x,
                           std::abs(placement.size.y) * view_.pixelsPerUnit / art.y);
    // Written as a negation so that NaN is turned away along with zero.
    if (!(scale > 0)) return;
    if (const Texture* texture = textures_.get(sprite, scale)) quad(*texture, placement);
}

void Painter::drawTexture(const Texture& texture, const Placement& placement) {
    quad(texture, placement);
}

void Painter::quad(const Texture& texture, const Placement& p) {
    // Texture (0, 0) is the image's top-left corner; the pivot counts from the bottom left.
    static constexpr std::array<Vec2, 4> kCorners{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    std::array<Vec2, 4> pixels, uvs;
    float showX = std::clamp(p.showX, 0.0f, 1.0f), showY = std::clamp(p.showY, 0.0f, 1.0f);
    if (showX <= 0 || showY <= 0) return;
    // Cutting moves corners and texture coordinates together. With showY 0.5 and a centred pivot,
    // the top corners get up = 0.5, land at local y 0 and sample v = 0.5, so the lower half shows
    // unsquashed.
    for (size_t i = 0; i < 4; ++i) {
        float x = kCorners[i].x * showX;         // from the left
        float up = (1 - kCorners[i].y) * showY;  // from the bottom
        Vec2 local{(x - p.pivot.x) * p.size.x, (up - p.pivot.y) * p.size.y};
        pixels[i] = toPixels(p.position + local.rotated(p.rotation));
        uvs[i] = {p.flipX ? 1 - x : x, p.flipY ? up : 1 - up};
    }
    scratch_.clear();
    appendQuad(scratch_, pixels, uvs, p.tint);
    submitScratch(&texture);
}

void Painter::drawMesh(const Texture* texture, const Mesh& mesh) {
    if (mesh.empty()) return;
    // A mesh is never split: one above the limit still goes out whole, in a batch of its own size
    // or more.
    if (batchTexture_ != texture ||
        batch_.vertices.size() + mesh.vertices.size() > kMaxBatchVertices) {
        flush();
    }
    // Only the pointer is kept, so the texture must live until the batch is flushed.
    batchTexture_ = texture;
    int offset = static_cast<int>(batch_.vertices.size());
    batch_.vertices.insert(batch_.vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
    // Indices count from the mesh's own first vertex; after 4 batched vertices, index 2 becomes 6.
    for (int i : mesh.indices) batch_.indices.push_back(i + offset);
}

void Painter::submitScratch(const Texture* texture) {
    drawMesh(texture, scratch_);
}

void Painter::flush() {
    if (!batch_.empty()) {
        backend_.drawTriangles(batchTexture_, batch_.vertices, batch_.indices);
        ++batches_;
        triangles_ += batch_.indices.size() / 3;
    }
    batch_.clear();
    batchTexture_ = nullptr;
}

}  // namespace engine::render
