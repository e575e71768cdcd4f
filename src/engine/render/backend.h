#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>

#include "engine/core/color.h"
#include "engine/render/texture.h"
#include "engine/render/vertex.h"

namespace engine {
class Logger;
}

namespace engine::render {

// A pixel rectangle, (x, y) its top-left corner.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

// Where the drawing goes: a window, an offscreen surface, or nothing at all (tests).
// Everything is in pixels of the current target; the renderer does the world maths.
class RenderBackend {
  public:
    virtual ~RenderBackend() = default;

    // Pixel size of the screen target: the part of a window the picture goes into (bars
    // aside), or the whole surface. Drawing coordinates start at its top left.
    virtual PixelRect outputRect() const = 0;

    // Uploads straight-alpha RGBA pixels; nullptr when the backend cannot.
    virtual std::shared_ptr<Texture> createTexture(const Bitmap& pixels) = 0;
    // An image a camera can draw into, transparent at first.
    virtual std::shared_ptr<Texture> createTargetTexture(int width, int height) = 0;

    virtual void beginFrame() {}
    // nullptr draws to the screen target.
    virtual void setTarget(const Texture* target) = 0;
    // Limits drawing to the rectangle of the current target.
    virtual void setClip(PixelRect clip) = 0;
    // Overwrites the rectangle with the colour (alpha included, no blending).
    virtual void fill(PixelRect area, Color color) = 0;
    // Blended triangles, textured when `texture` is set (vertex colours tint it).
    virtual void drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                               std::span<const int> indices) = 0;
    // Shows the frame (a window) or finishes it (a surface).
    virtual void present() = 0;

    // The screen target's pixels as drawn so far this frame; nullopt when unavailable.
    virtual std::optional<Bitmap> readPixels() = 0;
};

// Writes a bitmap as a PNG; false (with a log line) on failure.
bool savePng(const Bitmap& pixels, const std::filesystem::path& file, Logger& log);

}  // namespace engine::render
