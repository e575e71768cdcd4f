#pragma once

#include <cstdint>
#include <vector>

namespace engine::render {

// Pixels in memory: RGBA bytes, straight alpha, rows from the top.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    const uint8_t* at(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * width + x) * 4];
    }
    uint8_t* at(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// An image that lives in a backend (GPU memory, or a surface for the software renderer).
// Made by the backend; whoever holds it keeps it alive.
class Texture {
  public:
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // A render target (a camera can draw into it) rather than uploaded pixels.
    bool isTarget() const { return target_; }

  protected:
    Texture(int width, int height, bool target) : width_(width), height_(height), target_(target) {}

  private:
    int width_;
    int height_;
    bool target_;
};

}  // namespace engine::render
