#pragma once

#include <span>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/backend.h"
#include "engine/render/shapes.h"
#include "engine/render/view.h"

namespace engine::render {

class MaterialLibrary;
class SpriteLibrary;
class SpriteTextures;
struct Sprite;

// Where and how big an image goes, in world units.
struct Placement {
    Vec2 position;           // where the pivot lands
    float rotation = 0;      // degrees, counter-clockwise
    Vec2 size{1, 1};         // a negative side mirrors the image
    Vec2 pivot{0.5f, 0.5f};  // 0..1 of the image from its bottom-left corner
    bool flipX = false;
    bool flipY = false;
    Color tint;
    // The part of the image shown, from its left and from its bottom edge (0..1): a bar
    // that empties is cut, not squashed.
    float showX = 1;
    float showY = 1;
};

// What drawable components draw with, for one camera at a time: shapes and images in
// world units, turned into pixel triangles and batched until the texture changes.
class Painter {
  public:
    Painter(RenderBackend& backend, SpriteTextures& textures, SpriteLibrary& sprites,
            MaterialLibrary& materials)
        : backend_(backend), textures_(textures), sprites_(sprites), materials_(materials) {}

    void begin(const ViewTransform& view) { view_ = view; }
    const ViewTransform& view() const { return view_; }
    Vec2 toPixels(Vec2 world) const { return view_.worldToPixel(world); }
    SpriteLibrary& sprites() { return sprites_; }
    MaterialLibrary& materials() { return materials_; }

    void fillCircle(Vec2 center, float radius, Color color);
    void fillPolygon(std::span<const Vec2> outline, Color color);
    // Widths in world units; the feather stays in pixels.
    void stroke(std::span<const Vec2> points, const StrokeStyle& style);
    void drawSprite(const Sprite& sprite, const Placement& placement);
    void drawTexture(const Texture& texture, const Placement& placement);
    // Triangles already in target pixels.
    void drawMesh(const Texture* texture, const Mesh& mesh);

    // Sends what is batched to the backend.
    void flush();
    int batchesSent() const { return batches_; }
    size_t trianglesSent() const { return triangles_; }
    void resetCounts() {
        batches_ = 0;
        triangles_ = 0;
    }

  private:
    void submitScratch(const Texture* texture);
    void quad(const Texture& texture, const Placement& placement);

    RenderBackend& backend_;
    SpriteTextures& textures_;
    SpriteLibrary& sprites_;
    MaterialLibrary& materials_;
    ViewTransform view_;
    Mesh batch_;
    const Texture* batchTexture_ = nullptr;
    Mesh scratch_;
    std::vector<Vec2> pixels_;
    int batches_ = 0;
    size_t triangles_ = 0;
};

}  // namespace engine::render
