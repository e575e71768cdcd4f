#pragma once

namespace engine {
class World;
}

// What an outside observer (the headless player, tests) reads off a running level.
int LevelCounted(const engine::World& world);       // particles the glass has counted
bool LevelResultShown(const engine::World& world);  // the result has been shown
