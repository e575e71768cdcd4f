// SvgImage for the browser build: SDL_image's own SVG loader (nanosvg) draws the art, as
// librsvg and cairo are not there.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/render/svg_image.h"

namespace engine::render {

struct SvgImage::Handle {
    std::vector<char> bytes;
};

namespace {

// SDL_image reads the document into a buffer of its own (nanosvg parses in place) and
// gives straight-alpha RGBA, the byte order of our bitmaps.
SDL_Surface* render(const std::vector<char>& bytes, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    SDL_Surface* drawn = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    if (!drawn || drawn->format->format == SDL_PIXELFORMAT_RGBA32) return drawn;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    return rgba;
}

}  // namespace

void SvgImage::HandleDeleter::operator()(Handle* handle) const {
    delete handle;
}

SvgImage::HandlePtr SvgImage::open(const std::filesystem::path& file, Logger& log) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log.error("cannot load SVG " + file.string() + ": cannot open the file");
        return nullptr;
    }
    HandlePtr handle(new Handle);
    handle->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        log.error("cannot load SVG " + file.string() + ": reading it failed");
        return nullptr;
    }
    return handle;
}

std::optional<Vec2> SvgImage::measure(const Handle& handle, const std::filesystem::path& file,
                                      Logger& log) {
    // nanosvg tells the size only by drawing at it.
    SDL_Surface* natural = render(handle.bytes, 0, 0);
    if (!natural || natural->w <= 0 || natural->h <= 0) {
        log.error("cannot use SVG " + file.string() + ": " +
                  (natural ? "it has no width, height or viewBox" : IMG_GetError()));
        if (natural) SDL_FreeSurface(natural);
        return std::nullopt;
    }
    Vec2 size{static_cast<float>(natural->w), static_cast<float>(natural->h)};
    SDL_FreeSurface(natural);
    return size;
}

Bitmap SvgImage::draw(int width, int height, Logger& log) const {
    SDL_Surface* drawn = render(handle_->bytes, width, height);
    if (!drawn) {
        log.error("cannot draw SVG " + file_.string() + ": " + IMG_GetError());
        return {};
    }
    // The document keeps its shape, centred in the box as rsvg's viewport does.
    Bitmap out(width, height);
    int w = std::min(width, drawn->w), h = std::min(height, drawn->h);
    int ox = (width - w) / 2, oy = (height - h) / 2;
    for (int y = 0; y < h; ++y) {
        const auto* row =
            static_cast<const uint8_t*>(drawn->pixels) + static_cast<ptrdiff_t>(y) * drawn->pitch;
        std::memcpy(out.at(ox, oy + y), row, static_cast<size_t>(w) * 4);
    }
    SDL_FreeSurface(drawn);
    return out;
}

}  // namespace engine::render
