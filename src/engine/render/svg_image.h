#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {
class Logger;
}

namespace engine::render {

// An SVG document that can be drawn into a bitmap at any size. A document whose root
// element states its size in pixels is parsed when it is first drawn, not when loaded.
class SvgImage {
  public:
    // nullptr, with one log line naming the file, when it cannot be read or parsed or
    // has no size. A document parsed late that turns out broken says so (once) when it
    // is drawn, and draws nothing.
    // `parseNow` parses at once whatever the root element says (for checks).
    static std::shared_ptr<SvgImage> load(const std::filesystem::path& file, Logger& log,
                                          bool parseNow = false);
    ~SvgImage();
    SvgImage(const SvgImage&) = delete;
    SvgImage& operator=(const SvgImage&) = delete;

    const std::filesystem::path& file() const { return file_; }
    // The document's own width and height in pixels.
    Vec2 size() const { return size_; }

    // The whole document scaled to fill width x height; an empty bitmap (with a log line)
    // on failure.
    Bitmap rasterize(int width, int height, Logger& log) const;

    // Whether the document has been parsed.
    bool parsed() const { return handle_ != nullptr; }

  private:
    struct Handle;
    SvgImage(std::filesystem::path file, std::unique_ptr<Handle> handle, Vec2 size);
    static std::unique_ptr<Handle> open(const std::filesystem::path& file, Logger& log);

    std::filesystem::path file_;
    mutable std::unique_ptr<Handle> handle_;
    mutable bool failed_ = false;
    Vec2 size_;
};

}  // namespace engine::render
