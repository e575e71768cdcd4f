/*
 * Holds keyframe data and answers what a track's value is at a given time. Clip::add() sorts the
 * keys, keyAt() relies on that order for its binary search, and sample() blends from the key it
 * finds towards the next. Numeric values of every kind share the same four floats, so one blend
 * loop serves them all.
 */
#include "engine/anim/clip.h"

#include <algorithm>

namespace engine::anim {

namespace {

// The order must match the Property enum, since both lookups cast between index and enumerator.
constexpr std::array<std::string_view, 7> kPropertyNames = {
    "position", "rotation", "scale", "color", "alpha", "active", "sprite",
};

}  // namespace

std::optional<Property> propertyFromName(std::string_view name) {
    for (size_t i = 0; i < kPropertyNames.size(); ++i) {
        if (kPropertyNames[i] == name) return static_cast<Property>(i);
    }
    if (name == "colour") return Property::Color;
    return std::nullopt;
}

std::string_view propertyName(Property property) {
    return kPropertyNames[static_cast<size_t>(property)];
}

bool isStepped(Property property) {
    return property == Property::Active || property == Property::Sprite;
}

Key Key::number(double time, float v, tween::Ease ease) {
    return {.time = time, .value = {v, 0, 0, 0}, .ease = ease};
}

Key Key::vec(double time, Vec2 v, tween::Ease ease) {
    return {.time = time, .value = {v.x, v.y, 0, 0}, .ease = ease};
}

Key Key::color(double time, Color c, tween::Ease ease) {
    return {.time = time, .value = {c.r, c.g, c.b, c.a}, .ease = ease};
}

Key Key::flag(double time, bool on) {
    return {.time = time, .value = {on ? 1.0f : 0.0f, 0, 0, 0}};
}

Key Key::spriteName(double time, std::string name) {
    return {.time = time, .sprite = std::move(name)};
}

// With keys at 0, 1 and 2, time 1 gives index 1 and time 0.5 gives index 0. Of keys that share a
// time, the last one wins.
size_t Track::keyAt(double time) const {
    // The first key later than `time`, then one back.
    auto later = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](double t, const Key& k) { return t < k.time; });
    return later == keys.begin() ? 0 : static_cast<size_t>(later - keys.begin()) - 1;
}

std::array<float, 4> Track::sample(double time) const {
    if (keys.empty()) return {};
    size_t i = keyAt(time);
    // Past the last key, before the first or exactly on a key there is nothing to blend.
    if (i + 1 >= keys.size() || time <= keys[i].time) return keys[i].value;
    const Key& a = keys[i];
    const Key& b = keys[i + 1];
    double span = b.time - a.time;
    auto t = static_cast<float>(span > 0 ? (time - a.time) / span : 1.0);
    // The ease is that of the key being approached. Keys at 1 and 3 with values 10 and 20 give t =
    // 0.5 at time 2, so a linear ease yields 15.
    float k = tween::applyEase(b.ease, t);
    std::array<float, 4> out{};
    for (size_t c = 0; c < out.size(); ++c) out[c] = a.value[c] + (b.value[c] - a.value[c]) * k;
    return out;
}

Clip& Clip::add(Track track) {
    // Stable, so keys with equal times keep the order they were given in.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
    if (!track.keys.empty()) length = std::max(length, track.keys.back().time);
    tracks.push_back(std::move(track));
    return *this;
}

}  // namespace engine::anim
