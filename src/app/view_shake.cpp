/*
 * Swings the main camera's view offset along two waves for a requested time, then sets it back to
 * zero. start() finds the camera and sets the time left, onFrame() counts that down and writes a
 * fresh offset, and stop() clears both. A shake runs exactly while left_ is above zero.
 */
#include "app/view_shake.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace app {
namespace {

// World units of the widest swing, and swings per second.
constexpr float kAmplitude = 0.06f;
constexpr double kRate = 38;

engine::render::Camera* viewOf(const engine::NodeRef& node) {
    engine::Node* camera = node.get();
    return camera && !camera->isDestroyed() ? camera->get<engine::render::Camera>() : nullptr;
}

}  // namespace

void ViewShake::start(double seconds) {
    if (!shaking()) {
        engine::Node* camera = world().findWithTag(engine::render::Camera::kMainTag);
        if (!camera || !camera->get<engine::render::Camera>()) return;
        camera_ = camera->ref();
        elapsed_ = 0;
    }
    // A second start can extend a running shake but not shorten it: with 0.3 left, asking for 0.1
    // keeps 0.3.
    left_ = std::max(left_, seconds);
}

void ViewShake::stop() {
    if (engine::render::Camera* view = viewOf(camera_)) view->setViewOffset({});
    camera_ = {};
    left_ = 0;
}

void ViewShake::onFrame() {
    if (!shaking()) return;
    engine::render::Camera* view = viewOf(camera_);
    if (!view) {  // the scene changed under the shake
        camera_ = {};
        left_ = 0;
        return;
    }
    double delta = time().unscaledDelta;
    elapsed_ += delta;
    left_ -= delta;
    if (left_ <= 0) {
        stop();
        return;
    }
    // Full swing until the last 0.1 s, then a linear fade: 0.05 left gives half.
    float fade = static_cast<float>(std::min(1.0, left_ / 0.1));
    float dx = kAmplitude * fade * static_cast<float>(std::sin(elapsed_ * kRate * 2 * M_PI));
    float dy =
        0.5f * kAmplitude * fade * static_cast<float>(std::cos(elapsed_ * kRate * 1.3 * 2 * M_PI));
    view->setViewOffset({dx, dy});
}

}  // namespace app
