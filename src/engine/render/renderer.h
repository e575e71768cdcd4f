#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/render/backend.h"
#include "engine/render/material.h"
#include "engine/render/painter.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_textures.h"
#include "engine/render/ui_drawing.h"

namespace engine::render {

class Camera;
class Drawable;

struct RenderStats {
    int cameras = 0;
    int drawables = 0;  // draw calls on components, summed over cameras
    int batches = 0;    // calls into the backend
    size_t triangles = 0;
};

// Draws the world after each frame: every active camera in turn (texture cameras first,
// then by depth), each showing the drawables on the layers it sees, then the interface
// of the world's ui::CanvasSystem on top (when there is one: the renderer gives it the
// screen size each frame and itself as its metrics). It also maps the pointer between
// screen and world through the main camera.
class Renderer final : public WorldSystem, public input::CoordinateMapper {
  public:
    // The world's resources give sprites and materials. Add it with world.addSystem; it
    // must be removed (or the world gone) before it is destroyed.
    Renderer(World& world, std::unique_ptr<RenderBackend> backend);
    ~Renderer() override;

    RenderBackend& backend() { return *backend_; }
    SpriteLibrary& sprites() { return sprites_; }
    MaterialLibrary& materials() { return materials_; }
    SpriteTextures& textures() { return textures_; }
    // Draws the interface; also its sprite and text metrics.
    UiDrawing& uiDrawing() { return ui_; }

    // Off: the world's frames draw nothing (a run with no screen to show), until a
    // screenshot is asked for. drawFrame still draws.
    void setDrawing(bool drawing) { drawing_ = drawing; }
    bool drawing() const { return drawing_; }

    void onLateFrame(World& world) override;
    // Draws and shows one frame now, outside the world's frame.
    void drawFrame();
    const RenderStats& stats() const { return stats_; }

    // Saves the next drawn frame as a PNG (read back before it is shown, so it works for
    // windows too). `done` hears whether it worked.
    void requestScreenshot(std::filesystem::path file, std::function<void(bool)> done = {});
    bool screenshotPending() const { return screenshot_.has_value(); }

    // Through the main camera; unchanged when there is none.
    Vec2 screenToWorld(Vec2 screen) const override;
    Vec2 worldToScreen(Vec2 world) const override;

    void assignSerial(Drawable& drawable);

  private:
    struct Screenshot {
        std::filesystem::path file;
        std::function<void(bool)> done;
    };
    struct Entry {
        Drawable* drawable;
        int layer;
        float z;
    };

    void collect();
    void drawCamera(Camera& camera);
    void drawInterface();
    Camera* mainCamera() const;

    World& world_;
    std::unique_ptr<RenderBackend> backend_;
    SpriteLibrary sprites_;
    MaterialLibrary materials_;
    SpriteTextures textures_;
    Painter painter_;
    UiDrawing ui_;
    std::vector<Entry> drawables_;
    std::vector<Camera*> cameras_;
    uint64_t nextSerial_ = 1;
    bool drawing_ = true;
    RenderStats stats_;
    std::optional<Screenshot> screenshot_;
};

}  // namespace engine::render
