#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "engine/render/view.h"

namespace engine {
class World;
}

namespace engine::render {

// The part of the target a camera draws into, as fractions of the target (0..1), with
// (0, 0) at the top left like screen pixels.
struct ViewportRect {
    float x = 0, y = 0, w = 1, h = 1;
};

// An orthographic view of the world from its node's position (z and rotation are not
// used). `size` is half the visible height in world units; the width follows from the
// viewport's shape. A camera draws to the screen, or into a texture of its own when given
// a target size (the magnifier does that), and sees only nodes whose layer is in its
// culling mask.
class Camera : public Component {
  public:
    static constexpr const char* kMainTag = "MainCamera";

    float size() const { return size_; }
    void setSize(float halfHeight) { size_ = halfHeight > 0 ? halfHeight : size_; }
    // Cameras draw from low depth to high; every texture camera before any screen camera.
    int depth() const { return depth_; }
    void setDepth(int depth) { depth_ = depth; }
    Color background() const { return background_; }
    void setBackground(Color c) { background_ = c; }
    // False leaves what earlier cameras drew (an overlay camera).
    bool clearsBackground() const { return clears_; }
    void setClearsBackground(bool clears) { clears_ = clears; }

    uint32_t cullingMask() const { return cullingMask_; }
    void setCullingMask(uint32_t mask) { cullingMask_ = mask; }
    bool seesLayer(int layer) const {
        return layer >= 0 && layer < 32 && (cullingMask_ >> layer) & 1u;
    }

    ViewportRect viewport() const { return viewport_; }
    void setViewport(ViewportRect rect) { viewport_ = rect; }

    // Drawing into a texture of this size instead of the screen; 0 x 0 goes back to the
    // screen. The renderer makes the texture at the next frame.
    void setTargetSize(int width, int height);
    bool rendersToTexture() const { return targetWidth_ > 0 && targetHeight_ > 0; }
    int targetWidth() const { return targetWidth_; }
    int targetHeight() const { return targetHeight_; }
    // The name interface images use to show this camera's texture ("texture" in their data).
    const std::string& targetName() const { return targetName_; }
    void setTargetName(std::string name) { targetName_ = std::move(name); }
    // The image drawn last frame, for the interface to show; nullptr until then.
    const std::shared_ptr<Texture>& targetTexture() const { return targetTexture_; }
    void setTargetTexture(std::shared_ptr<Texture> texture) { targetTexture_ = std::move(texture); }

    // Pixel size of the whole target. The renderer keeps it current for screen cameras;
    // until it does, the reference portrait size is assumed.
    Vec2 outputSize() const;
    void setOutputSize(Vec2 pixels) { outputSize_ = pixels; }

    // Where the camera looks: its node's position plus the view offset. The offset nudges
    // the view alone (a shake): whatever hangs under the camera's node stays put.
    Vec2 position() const;
    Vec2 viewOffset() const { return viewOffset_; }
    void setViewOffset(Vec2 offset) { viewOffset_ = offset; }
    PixelArea viewportPixels() const;
    float pixelsPerUnit() const;
    ViewTransform view() const;
    // Pixels have (0, 0) at the top left of the target and y down.
    Vec2 screenToWorld(Vec2 pixels) const { return view().pixelToWorld(pixels); }
    Vec2 worldToScreen(Vec2 world) const { return view().worldToPixel(world); }

    void configure(const nlohmann::json& data) override;

    // The camera on a node tagged "MainCamera", else the screen camera of lowest depth;
    // nullptr when there is none.
    static Camera* main(const World& world);

    // The enabled cameras of a world, in World::enabledList.
    static constexpr const char* kListName = "Camera";

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    float size_ = 6;
    int depth_ = 0;
    Color background_{0.96f, 0.93f, 0.87f, 1};
    bool clears_ = true;
    uint32_t cullingMask_ = 0xffffffffu;
    ViewportRect viewport_;
    int targetWidth_ = 0;
    int targetHeight_ = 0;
    std::string targetName_;
    std::shared_ptr<Texture> targetTexture_;
    Vec2 outputSize_{750, 1334};
    Vec2 viewOffset_{};
};

}  // namespace engine::render
