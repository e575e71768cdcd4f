#include "engine/render/sdl_backend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "engine/platform/log.h"

namespace engine::render {

// Owns the SDL objects; textures hold it too, so the renderer outlives every texture.
struct SdlBackend::Context {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool videoStarted = false;

    Context() = default;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    ~Context() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

namespace {

class SdlTexture final : public Texture {
  public:
    SdlTexture(std::shared_ptr<SdlBackend::Context> context, SDL_Texture* texture, int w, int h,
               bool target)
        : Texture(w, h, target), context_(std::move(context)), texture_(texture) {}
    ~SdlTexture() override { SDL_DestroyTexture(texture_); }
    SDL_Texture* handle() const { return texture_; }

  private:
    std::shared_ptr<SdlBackend::Context> context_;
    SDL_Texture* texture_;
};

SDL_Texture* handleOf(const Texture* texture) {
    // Only textures this backend made reach it; the renderer keeps one backend.
    return texture ? static_cast<const SdlTexture*>(texture)->handle() : nullptr;
}

SDL_Color toSdl(Color c) {
    return {c.r8(), c.g8(), c.b8(), c.a8()};
}

}  // namespace

SdlBackend::SdlBackend(std::shared_ptr<Context> context, Logger& log)
    : context_(std::move(context)), log_(log) {
    SDL_SetRenderDrawBlendMode(context_->renderer, SDL_BLENDMODE_BLEND);
}

SdlBackend::~SdlBackend() = default;

std::unique_ptr<SdlBackend> SdlBackend::openWindow(const WindowOptions& options, Logger& log) {
    auto context = std::make_shared<Context>();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log.error(std::string("cannot start SDL video: ") + SDL_GetError());
        return nullptr;
    }
    context->videoStarted = true;
    Uint32 flags = options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    context->window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.width, options.height, flags);
    if (!context->window) {
        log.error(std::string("cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    Uint32 rendererFlags = SDL_RENDERER_TARGETTEXTURE;
    if (options.vsync) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
    context->renderer =
        SDL_CreateRenderer(context->window, -1, rendererFlags | SDL_RENDERER_ACCELERATED);
    // No GPU driver (a virtual display, say): the software renderer still draws the same.
    if (!context->renderer) context->renderer = SDL_CreateRenderer(context->window, -1, 0);
    if (!context->renderer) {
        log.error(std::string("cannot create a renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<SdlBackend>(new SdlBackend(std::move(context), log));
}

std::unique_ptr<SdlBackend> SdlBackend::createOffscreen(int width, int height, Logger& log) {
    if (width <= 0 || height <= 0) {
        log.error("offscreen drawing surface needs a positive size, got " + std::to_string(width) +
                  "x" + std::to_string(height));
        return nullptr;
    }
    auto context = std::make_shared<Context>();
    context->surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!context->surface) {
        log.error(std::string("cannot create an offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    context->renderer = SDL_CreateSoftwareRenderer(context->surface);
    if (!context->renderer) {
        log.error(std::string("cannot create the software renderer: ") + SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<SdlBackend>(new SdlBackend(std::move(context), log));
}

SDL_Window* SdlBackend::window() const {
    return context_->window;
}

bool SdlBackend::isOffscreen() const {
    return context_->surface != nullptr;
}

void SdlBackend::reportOnce(const char* what) {
    if (reported_) return;
    reported_ = true;
    log_.error(std::string(what) + ": " + SDL_GetError());
}

PixelRect SdlBackend::outputRect() const {
    if (context_->surface) return {0, 0, context_->surface->w, context_->surface->h};
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(context_->renderer, &w, &h);
    return {0, 0, w, h};
}

std::shared_ptr<Texture> SdlBackend::createTexture(const Bitmap& pixels) {
    if (pixels.empty()) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(context_->renderer, SDL_PIXELFORMAT_RGBA32,
                                       SDL_TEXTUREACCESS_STATIC, pixels.width, pixels.height);
    if (!t) {
        reportOnce("cannot create a texture");
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, pixels.rgba.data(), pixels.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return std::make_shared<SdlTexture>(context_, t, pixels.width, pixels.height, false);
}

std::shared_ptr<Texture> SdlBackend::createTargetTexture(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(context_->renderer, SDL_PIXELFORMAT_RGBA32,
                                       SDL_TEXTUREACCESS_TARGET, width, height);
    if (!t) {
        reportOnce("cannot create a target texture");
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return std::make_shared<SdlTexture>(context_, t, width, height, true);
}

void SdlBackend::setTarget(const Texture* target) {
    SDL_SetRenderTarget(context_->renderer, handleOf(target));
}

void SdlBackend::setClip(PixelRect clip) {
    SDL_Rect r{clip.x, clip.y, clip.w, clip.h};
    SDL_RenderSetClipRect(context_->renderer, &r);
}

void SdlBackend::fill(PixelRect area, Color color) {
    SDL_Renderer* r = context_->renderer;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, color.r8(), color.g8(), color.b8(), color.a8());
    SDL_Rect rect{area.x, area.y, area.w, area.h};
    SDL_RenderFillRect(r, &rect);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

void SdlBackend::drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                               std::span<const int> indices) {
    if (vertices.empty() || indices.empty()) return;
    scratch_.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        scratch_[i] = SDL_Vertex{{v.position.x, v.position.y}, toSdl(v.color), {v.uv.x, v.uv.y}};
    }
    if (SDL_RenderGeometry(context_->renderer, handleOf(texture), scratch_.data(),
                           static_cast<int>(scratch_.size()), indices.data(),
                           static_cast<int>(indices.size())) != 0) {
        reportOnce("cannot draw triangles");
    }
}

void SdlBackend::present() {
    SDL_RenderPresent(context_->renderer);
}

std::optional<Bitmap> SdlBackend::readPixels() {
    SDL_Renderer* r = context_->renderer;
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    if (previous) SDL_SetRenderTarget(r, nullptr);
    PixelRect out = outputRect();
    Bitmap pixels(out.w, out.h);
    int rc =
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.rgba.data(), out.w * 4);
    if (previous) SDL_SetRenderTarget(r, previous);
    if (rc != 0) {
        log_.error(std::string("cannot read back the drawn frame: ") + SDL_GetError());
        return std::nullopt;
    }
    return pixels;
}

bool SdlBackend::savePng(const std::filesystem::path& file) {
    auto pixels = readPixels();
    return pixels && render::savePng(*pixels, file, log_);
}

bool savePng(const Bitmap& pixels, const std::filesystem::path& file, Logger& log) {
    if (pixels.empty()) {
        log.error("nothing to save as " + file.string() + ": the image is empty");
        return false;
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // SDL only reads the pixels here; the surface does not outlive this call.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(pixels.rgba.data()), pixels.width, pixels.height, 32, pixels.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log.error("cannot save " + file.string() + ": " + SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    if (!ok) log.error("cannot save " + file.string() + ": " + IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine::render
