#pragma once

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"

// The pointer's world position through the main camera; the origin when the world has
// no input (a scene built for a test).
inline engine::Vec2 PointerWorldPosition(const engine::World& world) {
    auto* input = world.findSystem<engine::input::InputSystem>();
    return input ? input->pointer().world : engine::Vec2{};
}
