/*
 * A plain RGBA value type, opaque white by default. Channels are stored as given, and only the
 * byte getters clamp them, by way of channel.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Linear 0..1 channels, straight (not premultiplied) alpha.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr bool operator==(const Color&) const = default;
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    // t is not clamped, so values outside 0..1 run past x or y, alpha included.
    static constexpr Color lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    // "RRGGBB" or "RRGGBBAA", with or without a leading '#'.
    static std::optional<Color> fromHex(std::string_view text);
    uint8_t r8() const { return channel(r); }
    uint8_t g8() const { return channel(g); }
    uint8_t b8() const { return channel(b); }
    uint8_t a8() const { return channel(a); }

  private:
    // Adding 0.5 rounds to the nearest byte where the cast alone would cut down: 0.5 gives 127.5 +
    // 0.5 = 128.
    static uint8_t channel(float v) {
        v = v < 0 ? 0 : (v > 1 ? 1 : v);
        return static_cast<uint8_t>(v * 255.0f + 0.5f);
    }
};

}  // namespace engine
