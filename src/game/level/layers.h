#pragma once

#include <cstdint>

// The game's object layers, by number; colliders and cameras select them by bit.
namespace GameLayer {
constexpr int Default = 0;
constexpr int UI = 5;
constexpr int Line = 8;
constexpr int Water = 9;
constexpr int Guide = 12;      // the first level's guide hand
constexpr int DoubleInk = 13;  // the double-ink button's collider

constexpr uint32_t Bit(int layer) {
    return 1u << layer;
}
}  // namespace GameLayer
