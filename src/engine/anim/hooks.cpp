/*
 * Reads and writes a node's colour and sprite by trying a component on the node first and the
 * world's PropertyHooks second.
 */
#include "engine/anim/hooks.h"

namespace engine::anim {

namespace {
const PropertyHooks* hooksOf(const Node& node) {
    return node.world().findSystem<PropertyHooks>();
}
}  // namespace

std::optional<Color> readTint(const Node& node) {
    if (auto* t = node.get<Tintable>()) return t->tint();
    const PropertyHooks* hooks = hooksOf(node);
    // Each function is tested before the call because an empty std::function throws when called.
    if (hooks && hooks->getColor) return hooks->getColor(node);
    return std::nullopt;
}

bool writeTint(Node& node, Color color) {
    if (auto* t = node.get<Tintable>()) {
        t->setTint(color);
        return true;
    }
    const PropertyHooks* hooks = hooksOf(node);
    // False means that neither route took the colour.
    return hooks && hooks->setColor && hooks->setColor(node, color);
}

bool writeSprite(Node& node, std::string_view name) {
    if (auto* s = node.get<SpriteSwappable>()) {
        s->setSpriteName(name);
        return true;
    }
    const PropertyHooks* hooks = hooksOf(node);
    return hooks && hooks->setSprite && hooks->setSprite(node, name);
}

}  // namespace engine::anim
