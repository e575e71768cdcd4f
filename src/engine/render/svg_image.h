#pragma once

#include <filesystem>
#include <memory>
#include <optional>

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
    // The parsed document, as the reader keeps it: librsvg's on the desktop, SDL_image's
    // in the browser (svg_image_librsvg.cpp, svg_image_nanosvg.cpp).
    struct Handle;
    struct HandleDeleter {
        void operator()(Handle* handle) const;
    };
    using HandlePtr = std::unique_ptr<Handle, HandleDeleter>;

    SvgImage(std::filesystem::path file, HandlePtr handle, Vec2 size);
    // Each of these says what went wrong in one log line and gives nothing.
    static HandlePtr open(const std::filesystem::path& file, Logger& log);
    static std::optional<Vec2> measure(const Handle& handle, const std::filesystem::path& file,
                                       Logger& log);
    Bitmap draw(int width, int height, Logger& log) const;

    std::filesystem::path file_;
    mutable HandlePtr handle_;
    mutable bool failed_ = false;
    Vec2 size_;
};

}  // namespace engine::render
