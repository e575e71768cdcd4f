#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {
class Logger;
}

namespace engine::render {

// A parsed SVG document that can be drawn into a bitmap at any size.
class SvgImage {
  public:
    // nullptr, with one log line naming the file, when it cannot be read or parsed or
    // has no size.
    static std::shared_ptr<SvgImage> load(const std::filesystem::path& file, Logger& log);
    ~SvgImage();
    SvgImage(const SvgImage&) = delete;
    SvgImage& operator=(const SvgImage&) = delete;

    const std::filesystem::path& file() const { return file_; }
    // The document's own width and height in pixels.
    Vec2 size() const { return size_; }

    // The whole document scaled to fill width x height; an empty bitmap (with a log line)
    // on failure.
    Bitmap rasterize(int width, int height, Logger& log) const;

  private:
    struct Handle;
    SvgImage(std::filesystem::path file, std::unique_ptr<Handle> handle, Vec2 size);

    std::filesystem::path file_;
    std::unique_ptr<Handle> handle_;
    Vec2 size_;
};

}  // namespace engine::render
