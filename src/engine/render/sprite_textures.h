#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "engine/render/backend.h"
#include "engine/render/sprite.h"

namespace engine {
class Logger;
}

namespace engine::render {

// Sprites turned into textures at the size they are drawn. Sizes are rounded up to steps
// of 1.25x so a sprite that grows or shrinks smoothly is rasterised a few times, not every
// frame; textures not used for a while are let go.
class SpriteTextures {
  public:
    static constexpr float kStep = 1.25f;
    // A bigger side buys little (the big art is backgrounds, soft by nature) and costs a
    // long stall and tens of megabytes: a magnifier drawing the level at five times the
    // zoom would ask for a background eight thousand pixels tall.
    static constexpr int kMaxSide = 2048;
    static constexpr uint64_t kKeepFrames = 600;

    SpriteTextures(RenderBackend& backend, Logger& log) : backend_(backend), log_(log) {}

    // The texture for a sprite drawn at `pixelScale` target pixels per SVG pixel; nullptr
    // when it cannot be drawn (reported once).
    const Texture* get(const Sprite& sprite, float pixelScale);
    // Called once per drawn frame; drops textures unused for kKeepFrames frames.
    void endFrame();
    size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

    // The size step a scale falls in, and the scale that step rasterises at (>= scale).
    static int bucketFor(float pixelScale);
    static float bucketScale(int bucket);

  private:
    struct Entry {
        std::shared_ptr<Texture> texture;
        uint64_t lastUsed = 0;
    };

    RenderBackend& backend_;
    Logger& log_;
    std::map<std::pair<uint64_t, int>, Entry> entries_;
    uint64_t frame_ = 0;
};

}  // namespace engine::render
