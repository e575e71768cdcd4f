#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine::render {
class Camera;
}

// The magnifier: a second camera that follows the finger at five times the main camera's
// zoom, while a stroke is drawn.
class MagnifyGlass : public engine::Component {
  public:
    static constexpr float kLimitX = 2.36f;
    static constexpr float kLimitY = 5.5f;

    void CreateMagnifyGlass();
    engine::Vec3 GetWorldPosition(engine::Vec2 screenPos) const;

    engine::render::Camera* magnifyCamera = nullptr;
    engine::Vec3 mousePos;

  protected:
    void onStart() override;
    void onFrame() override;

  private:
    // The lens draws its first frame unseen, so the pictures it needs at its zoom are
    // made while the level starts rather than when the finger first touches.
    bool warmedUp_ = false;
};
