#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/backend.h"

struct SDL_Window;
struct SDL_Vertex;

namespace engine::render {

struct WindowOptions {
    std::string title = "inkflow";
    int width = 375;  // half the 750 x 1334 reference, fits a desktop screen
    int height = 667;
    bool resizable = true;
    bool vsync = false;
    bool hidden = false;
};

// Drawing through an SDL_Renderer, either into a window or into a memory surface with
// the software renderer. The surface kind never touches the video subsystem, so it works
// with no display at all.
class SdlBackend final : public RenderBackend {
  public:
    // Starts SDL video and opens a window; nullptr (with a log line) when that fails.
    static std::unique_ptr<SdlBackend> openWindow(const WindowOptions& options, Logger& log);
    // nullptr (with a log line) when the surface cannot be made.
    static std::unique_ptr<SdlBackend> createOffscreen(int width, int height, Logger& log);

    ~SdlBackend() override;

    // The window, for the app's event loop; nullptr offscreen.
    SDL_Window* window() const;
    bool isOffscreen() const;

    PixelRect outputRect() const override;
    std::shared_ptr<Texture> createTexture(const Bitmap& pixels) override;
    std::shared_ptr<Texture> createTargetTexture(int width, int height) override;
    void setTarget(const Texture* target) override;
    void setClip(PixelRect clip) override;
    void fill(PixelRect area, Color color) override;
    void drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                       std::span<const int> indices) override;
    void present() override;
    std::optional<Bitmap> readPixels() override;

    // The screen target as a PNG; false (with a log line) on failure.
    bool savePng(const std::filesystem::path& file);

    struct Context;

  private:
    SdlBackend(std::shared_ptr<Context> context, Logger& log);
    void reportOnce(const char* what);

    std::shared_ptr<Context> context_;
    Logger& log_;
    std::vector<SDL_Vertex> scratch_;
    bool reported_ = false;
};

}  // namespace engine::render
