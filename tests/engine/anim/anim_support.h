#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/hooks.h"
#include "engine/core/component.h"

namespace anim_testing {

// Stands in for a drawing component: keeps the colour and every sprite it was told.
struct Swatch : engine::Component, engine::anim::Tintable, engine::anim::SpriteSwappable {
    engine::Color color = engine::Color::white();
    std::vector<std::string> sprites;
    engine::Color tint() const override { return color; }
    void setTint(engine::Color c) override { color = c; }
    void setSpriteName(std::string_view name) override { sprites.emplace_back(name); }
};

}  // namespace anim_testing
