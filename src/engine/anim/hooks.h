#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/world.h"

namespace engine::anim {

// How clips reach a node's colour and sprite without knowing how the node is drawn.
// A component that draws can take part by implementing these...
class Tintable {
  public:
    virtual ~Tintable() = default;
    virtual Color tint() const = 0;
    virtual void setTint(Color color) = 0;
};

class SpriteSwappable {
  public:
    virtual ~SpriteSwappable() = default;
    virtual void setSpriteName(std::string_view name) = 0;
};

// ...or the program adds this system with functions that find the drawing component on
// a node themselves (each returns false when the node has nothing of the kind). It is
// asked only where no component on the node implements the interfaces above.
class PropertyHooks final : public WorldSystem {
  public:
    std::function<std::optional<Color>(const Node&)> getColor;
    std::function<bool(Node&, Color)> setColor;
    std::function<bool(Node&, std::string_view)> setSprite;
};

// The colour of a node through either route; nullopt when nothing on it has one.
std::optional<Color> readTint(const Node& node);
bool writeTint(Node& node, Color color);
bool writeSprite(Node& node, std::string_view name);

}  // namespace engine::anim
