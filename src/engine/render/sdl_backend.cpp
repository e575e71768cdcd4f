#include "engine/render/sdl_backend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/platform/log.h"

namespace engine::render {

// Owns the SDL objects; textures hold it too, so the renderer outlives every texture.
struct SdlBackend::Context {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool videoStarted = false;
    int contentWidth = 0;  // the aspect kept in a window; 0: the whole window
    int contentHeight = 0;
    Color barColor;
    int screenWidth = 0;  // the window's pixels, as last seen with no texture bound
    int screenHeight = 0;
    uint64_t texturesMade = 0;  // numbers the textures, for comparing frames
    bool redraw = true;         // what the window shows cannot be trusted (exposed, resized)

    // SDL reports a bound texture's size as the output size, and texture cameras draw
    // before the screen ones: the window's own size is the one from when none was bound.
    void screenPixels(int& w, int& h) {
        if (!SDL_GetRenderTarget(renderer)) {
            SDL_GetRendererOutputSize(renderer, &screenWidth, &screenHeight);
        }
        w = screenWidth;
        h = screenHeight;
    }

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
        : Texture(w, h, target),
          context_(std::move(context)),
          texture_(texture),
          number_(++context_->texturesMade) {}
    ~SdlTexture() override { SDL_DestroyTexture(texture_); }
    SDL_Texture* handle() const { return texture_; }
    uint64_t number() const { return number_; }

  private:
    std::shared_ptr<SdlBackend::Context> context_;
    SDL_Texture* texture_;
    uint64_t number_;
};

// Only textures this backend made reach it; the renderer keeps one backend.
SDL_Texture* handleOf(const Texture* texture) {
    return texture ? static_cast<const SdlTexture*>(texture)->handle() : nullptr;
}

uint64_t numberOf(const Texture* texture) {
    return texture ? static_cast<const SdlTexture*>(texture)->number() : 0;
}

SDL_Color toSdl(Color c) {
    return {c.r8(), c.g8(), c.b8(), c.a8()};
}

// SDL falls back on drivers that show nothing (an offscreen one, a dummy) when no
// display answers, and a game would then run where nobody can see it. Unless the
// player names a driver, only the real ones are tried. Wayland is left out when it
// cannot be reached anyway: its client library complains on stderr for trying.
void chooseVideoDrivers() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && *asked) {
        // Passed on as the hint itself, so a list chosen by an earlier call does not stick.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, asked, SDL_HINT_OVERRIDE);
        return;
    }
    bool waylandReachable = std::getenv("XDG_RUNTIME_DIR") != nullptr;
    if (const char* socket = std::getenv("WAYLAND_DISPLAY"); socket && socket[0] == '/')
        waylandReachable = true;
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (!name || !std::strcmp(name, "offscreen") || !std::strcmp(name, "dummy") ||
            !std::strcmp(name, "evdev"))
            continue;
        if (!std::strcmp(name, "wayland") && !waylandReachable) continue;
        if (!list.empty()) list += ',';
        list += name;
    }
    // An empty SDL_VIDEODRIVER would otherwise shadow a normal hint.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, list.empty() ? "none" : list.c_str(),
                            SDL_HINT_OVERRIDE);
#ifdef __EMSCRIPTEN__
    // Keys reach the game only while its canvas has the focus, so the rest of the page
    // (and the browser's own shortcuts) keep theirs.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
#endif
#ifdef SDL_HINT_WINDOWS_DPI_AWARENESS
    // Real pixels on high-density Windows screens too (other systems go by the window flag).
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
#endif
}

bool startVideo() {
    chooseVideoDrivers();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    if (SDL_GetNumVideoDisplays() < 1) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetError("no display found");
        return false;
    }
    return true;
}

}  // namespace

SdlBackend::SdlBackend(std::shared_ptr<Context> context, Logger& log)
    : context_(std::move(context)), log_(log) {
    SDL_SetRenderDrawBlendMode(context_->renderer, SDL_BLENDMODE_BLEND);
}

SdlBackend::~SdlBackend() = default;

bool SdlBackend::hasDisplay() {
    if (!startVideo()) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

std::unique_ptr<SdlBackend> SdlBackend::openWindow(const WindowOptions& options, Logger& log) {
    auto context = std::make_shared<Context>();
    if (!startVideo()) {
        log.error(std::string("cannot start SDL video: ") + SDL_GetError());
        return nullptr;
    }
    context->videoStarted = true;
    context->contentWidth = options.contentWidth;
    context->contentHeight = options.contentHeight;
    context->barColor = options.barColor;

    PixelRect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height};
    if (options.displayFraction > 0) {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
            int cw = options.contentWidth > 0 ? options.contentWidth : options.width;
            int ch = options.contentHeight > 0 ? options.contentHeight : options.height;
            PixelRect fit = fitWindow({usable.x, usable.y, usable.w, usable.h}, cw, ch,
                                      options.displayFraction);
            if (fit.w > 0 && fit.h > 0) place = fit;
        }
    }
    Uint32 flags =
        (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN) | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    context->window =
        SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.w, place.h, flags);
    if (!context->window) {
        log.error(std::string("cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    // Shrinking further leaves nothing to aim at.
    if (options.resizable) SDL_SetWindowMinimumSize(context->window, 120, 120);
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

PixelRect SdlBackend::contentRect() const {
    if (context_->surface) return {0, 0, context_->surface->w, context_->surface->h};
    int w = 0, h = 0;
    context_->screenPixels(w, h);
    PixelRect content = letterbox(w, h, context_->contentWidth, context_->contentHeight);
    // A minimised window has no pixels; the layout must still divide by something.
    content.w = std::max(content.w, 1);
    content.h = std::max(content.h, 1);
    return content;
}

ContentPoint SdlBackend::pointerToContent(Vec2 windowPoint) const {
    PixelRect content = contentRect();
    if (!context_->window) return windowToContent(windowPoint, {1, 1}, {1, 1}, content);
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(context_->window, &ww, &wh);
    context_->screenPixels(pw, ph);
    return windowToContent(windowPoint, {static_cast<float>(ww), static_cast<float>(wh)},
                           {static_cast<float>(pw), static_cast<float>(ph)}, content);
}

PixelRect SdlBackend::outputRect() const {
    PixelRect content = contentRect();
    return {0, 0, content.w, content.h};
}

void SdlBackend::beginFrame() {
    if (recording()) {
        // Recorded; drawn at present only if it differs from what is on screen.
        record_.clear();
        PixelRect content = contentRect();
        for (int v : {content.x, content.y, content.w, content.h}) record_.note(v);
        return;
    }
    clearWindow();
}

void SdlBackend::clearWindow() {
    if (context_->surface) return;
    // The bars: whatever the window shows outside the content. Clearing ignores the
    // viewport; everything after it is drawn relative to the content's corner.
    SDL_Renderer* r = context_->renderer;
    SDL_SetRenderTarget(r, nullptr);
    SDL_RenderSetViewport(r, nullptr);
    SDL_RenderSetClipRect(r, nullptr);
    Color bar = context_->barColor;
    SDL_SetRenderDrawColor(r, bar.r8(), bar.g8(), bar.b8(), 255);
    SDL_RenderClear(r);
    PixelRect content = contentRect();
    SDL_Rect viewport{content.x, content.y, content.w, content.h};
    SDL_RenderSetViewport(r, &viewport);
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

bool SdlBackend::recording() const {
    return skipUnchanged_;
}

void SdlBackend::setTarget(const Texture* target) {
    if (recording()) return record_.setTarget(target, numberOf(target));
    sendTarget(target);
}

void SdlBackend::sendTarget(const Texture* target) {
    SDL_SetRenderTarget(context_->renderer, handleOf(target));
    // SDL keeps the screen's viewport across texture targets, but say it again rather
    // than lean on that: every drawing call below counts from the content's corner.
    if (!target && context_->window) {
        PixelRect content = contentRect();
        SDL_Rect viewport{content.x, content.y, content.w, content.h};
        SDL_RenderSetViewport(context_->renderer, &viewport);
    }
}

void SdlBackend::setClip(PixelRect clip) {
    if (recording()) return record_.setClip(clip);
    sendClip(clip);
}

void SdlBackend::sendClip(PixelRect clip) {
    SDL_Rect r{clip.x, clip.y, clip.w, clip.h};
    SDL_RenderSetClipRect(context_->renderer, &r);
}

void SdlBackend::fill(PixelRect area, Color color) {
    if (recording()) return record_.fill(area, color);
    sendFill(area, color);
}

void SdlBackend::sendFill(PixelRect area, Color color) {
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
    if (recording()) return record_.triangles(texture, numberOf(texture), scratch_, indices);
    sendTriangles(texture, scratch_, indices);
}

void SdlBackend::sendTriangles(const Texture* texture, std::span<const SDL_Vertex> vertices,
                               std::span<const int> indices) {
    if (SDL_RenderGeometry(context_->renderer, handleOf(texture), vertices.data(),
                           static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size())) != 0) {
        reportOnce("cannot draw triangles");
    }
}

void SdlBackend::showAgain() const {
    context_->redraw = true;
}

bool SdlBackend::sendRecord() {
    if (sent_) return false;
    sent_ = true;
    if (!context_->redraw && unshown_ < kMostFramesUnshown && record_.sameAs(shown_)) {
        ++unshown_;
        return false;
    }
    clearWindow();
    for (const FrameRecord::Call& call : record_.calls()) {
        switch (call.kind) {
            case FrameRecord::Call::Kind::Target:
                sendTarget(call.handle);
                break;
            case FrameRecord::Call::Kind::Clip:
                sendClip(call.rect);
                break;
            case FrameRecord::Call::Kind::Fill:
                sendFill(call.rect, call.color);
                break;
            case FrameRecord::Call::Kind::Triangles:
                sendTriangles(call.handle, record_.vertices(call), record_.indices(call));
                break;
        }
    }
    std::swap(record_, shown_);
    context_->redraw = false;
    unshown_ = 0;
    ++framesDrawn_;
    return true;
}

void SdlBackend::present() {
    if (recording()) {
        bool drawn = sendRecord() || drawnForReading_;
        sent_ = false;
        drawnForReading_ = false;
        if (!drawn) return;
    }
    SDL_RenderPresent(context_->renderer);
}

std::optional<Bitmap> SdlBackend::readPixels() {
    if (recording()) {
        // What was recorded is needed on the screen target now; it is shown at present.
        context_->redraw = true;
        drawnForReading_ = sendRecord();
    }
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
