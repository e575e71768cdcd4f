#pragma once

#include <string>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "game/core/game_host.h"

// The persistent services share one shape: a static instance set while the component
// lives, and a GetInstance that makes the object (kept across scene loads) on first use.
template <typename T>
T* GetOrCreateService(T*& instance, const char* objectName) {
    if (instance) return instance;
    engine::World& world = GameHost::World();
    engine::Node* node = world.createNode(objectName);
    world.keepAcrossLoads(node);
    node->add<T>();  // its creation hook stores the instance
    return instance;
}
