// What both SVG readers share: the size from the document's first lines, and parsing only
// when a picture is first drawn.
#include "engine/render/svg_image.h"

#include "engine/render/svg_header.h"

namespace engine::render {

SvgImage::SvgImage(std::filesystem::path file, HandlePtr handle, Vec2 size)
    : file_(std::move(file)), handle_(std::move(handle)), size_(size) {}

SvgImage::~SvgImage() = default;

std::shared_ptr<SvgImage> SvgImage::load(const std::filesystem::path& file, Logger& log,
                                         bool parseNow) {
    // Most documents say their size in their first line: knowing it is enough until the
    // image is drawn, and a run that draws nothing never pays for the parser.
    if (!parseNow) {
        if (auto size = svgHeaderSizeOfFile(file))
            return std::shared_ptr<SvgImage>(new SvgImage(file, nullptr, *size));
    }
    HandlePtr handle = open(file, log);
    if (!handle) return nullptr;
    auto size = measure(*handle, file, log);
    if (!size) return nullptr;
    return std::shared_ptr<SvgImage>(new SvgImage(file, std::move(handle), *size));
}

Bitmap SvgImage::rasterize(int width, int height, Logger& log) const {
    if (width <= 0 || height <= 0) return {};
    if (!handle_) {
        if (failed_) return {};
        handle_ = open(file_, log);
        if (!handle_) {
            failed_ = true;  // said once; the sprite then draws nothing
            return {};
        }
    }
    return draw(width, height, log);
}

}  // namespace engine::render
