#include "game/level/magnify_glass.h"

#include <algorithm>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"

void MagnifyGlass::onStart() {
    CreateMagnifyGlass();
}

void MagnifyGlass::CreateMagnifyGlass() {
    magnifyCamera = node().get<engine::render::Camera>();
    if (!magnifyCamera) magnifyCamera = node().add<engine::render::Camera>();
    node().setPosition({0, 0, 0});
    // Our cameras are all orthographic: a fifth of the main view's height is five times
    // the magnification.
    if (auto* main = engine::render::Camera::main(world()); main && main != magnifyCamera) {
        magnifyCamera->setSize(main->size() / 5);
    }
}

engine::Vec3 MagnifyGlass::GetWorldPosition(engine::Vec2 screenPos) const {
    auto* main = engine::render::Camera::main(world());
    if (!main || main == magnifyCamera) return {screenPos, 0};
    return {main->screenToWorld(screenPos), main->node().position().z};
}

void MagnifyGlass::onFrame() {
    auto* input = world().findSystem<engine::input::InputSystem>();
    if (!input) return;
    // The view is only shown while a finger draws; drawing the level a second time
    // every frame for a hidden lens would halve the frame rate on a slow phone.
    if (magnifyCamera && magnifyCamera != engine::render::Camera::main(world())) {
        magnifyCamera->setEnabled(input->pointer().held || !warmedUp_);
        warmedUp_ = true;
    }
    mousePos = GetWorldPosition(input->pointer().screen);
    node().setPosition({std::clamp(mousePos.x, -kLimitX, kLimitX),
                        std::clamp(mousePos.y, -kLimitY, kLimitY), mousePos.z});
}
