#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/backend.h"
#include "engine/render/frame_record.h"
#include "engine/render/letterbox.h"

struct SDL_Window;

namespace engine::render {

struct WindowOptions {
    std::string title = "inkflow";
    // In window coordinates. With a display fraction, only when the display's usable
    // area cannot be learnt.
    int width = 375;
    int height = 667;
    // The aspect the drawing keeps: the largest rectangle of it centred in the window,
    // the rest bars. Zero draws over the whole window.
    int contentWidth = 0;
    int contentHeight = 0;
    // Above zero, the first window is the content's aspect at this fraction of the
    // display's usable area, centred on it.
    double displayFraction = 0;
    Color barColor{0.07f, 0.07f, 0.08f, 1};
    bool resizable = true;
    bool vsync = false;
    bool hidden = false;
};

// Drawing through an SDL_Renderer, either into a window or into a memory surface with
// the software renderer. The surface kind never touches the video subsystem, so it works
// with no display at all.
class SdlBackend final : public RenderBackend {
  public:
    // Whether a window could be shown at all: false when SDL finds no real display (its
    // stand-in drivers that draw nowhere do not count unless SDL_VIDEODRIVER asks for
    // them). Starts and stops SDL video; prints nothing.
    static bool hasDisplay();
    // Starts SDL video and opens a window; nullptr (with a log line) when that fails.
    static std::unique_ptr<SdlBackend> openWindow(const WindowOptions& options, Logger& log);
    // nullptr (with a log line) when the surface cannot be made.
    static std::unique_ptr<SdlBackend> createOffscreen(int width, int height, Logger& log);

    ~SdlBackend() override;

    // The window, for the app's event loop; nullptr offscreen.
    SDL_Window* window() const;
    bool isOffscreen() const;

    // Where the drawing goes in the window's pixels (the whole target offscreen).
    PixelRect contentRect() const;
    // A pointer in window coordinates, in pixels of what outputRect() describes.
    ContentPoint pointerToContent(Vec2 windowPoint) const;

    // The content rectangle: drawing coordinates start at its top left.
    PixelRect outputRect() const override;
    void beginFrame() override;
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

    // A frame that would look exactly like the one shown last is not drawn, and the last
    // one stays (at most kMostFramesUnshown frames in a row). Windows do this; a surface
    // draws every frame unless asked.
    void setSkipUnchangedFrames(bool skip) { skipUnchanged_ = skip; }
    static constexpr int kMostFramesUnshown = 60;
    // The next frame is drawn even if it looks like the last one (the window was
    // uncovered, resized or shown again and may have lost its pixels).
    void showAgain() const;
    // Frames drawn and shown while skipping unchanged ones.
    long framesDrawn() const { return framesDrawn_; }

    struct Context;

  private:
    SdlBackend(std::shared_ptr<Context> context, Logger& log);
    void reportOnce(const char* what);
    // A window records the frame's calls and sends them at present; a surface sends them
    // at once.
    bool recording() const;
    void clearWindow();
    void sendTarget(const Texture* target);
    void sendClip(PixelRect clip);
    void sendFill(PixelRect area, Color color);
    void sendTriangles(const Texture* texture, std::span<const SDL_Vertex> vertices,
                       std::span<const int> indices);
    // Draws the recorded frame unless it is the one on screen; true when it drew.
    bool sendRecord();

    std::shared_ptr<Context> context_;
    Logger& log_;
    std::vector<SDL_Vertex> scratch_;
    FrameRecord record_;
    FrameRecord shown_;
    bool skipUnchanged_ = false;
    bool sent_ = false;             // this frame's record has been dealt with
    bool drawnForReading_ = false;  // sent early for a screenshot
    int unshown_ = 0;               // frames in a row left undrawn
    long framesDrawn_ = 0;
    bool reported_ = false;
};

}  // namespace engine::render
