/*
 * Records triangle draws with the target and clip in force at the time, and fills with the target.
 * beginFrame() empties both lists, so a frame's records can be read until the next one begins. The
 * output size and the two counters outlast frames.
 */
#pragma once

#include <vector>

#include "engine/render/backend.h"

namespace engine::render {

// Draws nothing and remembers what it was asked to draw, for tests and for headless runs
// that need no pictures.
class NullBackend final : public RenderBackend {
  public:
    // Owns copies of the geometry but holds plain pointers to the textures, which it doesn't keep
    // alive.
    struct DrawCall {
        const Texture* target = nullptr;  // nullptr: the screen
        const Texture* texture = nullptr;
        PixelRect clip;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
    };
    // Fills go to a list of their own, so their order relative to the draws isn't recorded.
    struct Fill {
        const Texture* target = nullptr;
        PixelRect area;
        Color color;
    };

    explicit NullBackend(int width = 750, int height = 1334) : width_(width), height_(height) {}

    // Changes what outputRect() reports from now on; existing textures and records stay as they
    // are.
    void setOutputSize(int width, int height) {
        width_ = width;
        height_ = height;
    }

    PixelRect outputRect() const override { return {0, 0, width_, height_}; }
    std::shared_ptr<Texture> createTexture(const Bitmap& pixels) override;
    std::shared_ptr<Texture> createTargetTexture(int width, int height) override;
    void beginFrame() override;
    void setTarget(const Texture* target) override { target_ = target; }
    void setClip(PixelRect clip) override { clip_ = clip; }
    void fill(PixelRect area, Color color) override { fills_.push_back({target_, area, color}); }
    void drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                       std::span<const int> indices) override;
    void present() override { ++presented_; }
    // With no pixels to return, a screenshot asked of the renderer ends in a logged error and
    // done(false).
    std::optional<Bitmap> readPixels() override { return std::nullopt; }

    // What the current (or last) frame asked for.
    const std::vector<DrawCall>& draws() const { return draws_; }
    const std::vector<Fill>& fills() const { return fills_; }
    size_t triangleCount() const;
    int texturesCreated() const { return texturesCreated_; }
    int framesPresented() const { return presented_; }

  private:
    int width_;
    int height_;
    const Texture* target_ = nullptr;
    PixelRect clip_;
    std::vector<DrawCall> draws_;
    std::vector<Fill> fills_;
    int texturesCreated_ = 0;
    int presented_ = 0;
};

}  // namespace engine::render
