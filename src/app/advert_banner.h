#pragma once

#include <functional>

namespace engine {
class Node;
class World;
}  // namespace engine

namespace app {

inline constexpr const char* kAdvertBannerTemplate = "Prefabs/AdvertBanner";

// The desktop's banner advert: a strip along the bottom of the window, above the game,
// kept across scene loads. Its close button takes the strip away and calls `closed`.
// nullptr (with the template's own error line) when the template cannot be built.
engine::Node* openAdvertBanner(engine::World& world, std::function<void()> closed);

}  // namespace app
