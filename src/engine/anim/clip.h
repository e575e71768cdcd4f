#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/tween/ease.h"

namespace engine::anim {

// What a track animates on its node. Transform values are local (relative to the parent).
enum class Property {
    Position,
    Rotation,  // degrees
    Scale,
    Color,  // through the node's colour hook
    Alpha,  // the alpha of that colour alone
    Active,
    Sprite,  // a sprite name, through the node's sprite hook
};

std::optional<Property> propertyFromName(std::string_view name);
std::string_view propertyName(Property property);
// Active and sprite jump from key to key; the others are blended.
bool isStepped(Property property);

// A value at a time. Numbers live in `value`: x and y for position and scale, the first
// one for rotation, alpha and active (0 or 1), r g b a for colour.
struct Key {
    double time = 0;
    std::array<float, 4> value = {};
    std::string sprite = {};
    // How the value travels here from the key before.
    tween::Ease ease = tween::Ease::Linear;

    static Key number(double time, float v, tween::Ease ease = tween::Ease::Linear);
    static Key vec(double time, Vec2 v, tween::Ease ease = tween::Ease::Linear);
    static Key color(double time, Color c, tween::Ease ease = tween::Ease::Linear);
    static Key flag(double time, bool on);
    static Key spriteName(double time, std::string name);
};

struct Track {
    // A path of child names below the animated node ("Hand/Finger"); empty for the
    // node itself.
    std::string path = {};
    Property property = Property::Position;
    std::vector<Key> keys = {};  // in time order

    // The blended value at `time`: the first key's before it, the last key's after.
    std::array<float, 4> sample(double time) const;
    // The key in force at `time`: the last one at or before it (the first before any).
    size_t keyAt(double time) const;
};

// Tracks of keyframes on a node and its children. Sampling depends on the time alone,
// so a clip looks the same at the same moment however the frames fell.
struct Clip {
    std::string name;  // where it came from, for messages
    double length = 0;
    std::vector<Track> tracks;

    // Puts the keys in time order and stretches the length to the last key.
    Clip& add(Track track);
};

}  // namespace engine::anim
