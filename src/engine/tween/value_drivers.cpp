// Drivers that hand values to callbacks: colours, plain numbers, and time alone.
#include <memory>

#include "engine/tween/builders.h"

namespace engine::tween {

namespace {

// Sums all four channels, alpha included, without clamping here: red 0.8 plus 0.5 gives 1.3.
Color plus(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

class ColorDriver final : public Driver {
  public:
    ColorDriver(ColorGetter get, ColorSetter set, Color from, Color to, bool alphaOnly)
        : get_(std::move(get)), set_(std::move(set)), from_(from), to_(to), alphaOnly_(alphaOnly) {}

    bool begin(bool relative) override {
        // With a getter the start colour is read when the tween begins, not when it was built, so
        // it picks up changes made in between.
        if (get_) from_ = get_();
        if (alphaOnly_) {
            // For a fade only the alpha of to_ counts. Red, green and blue come from the start
            // colour, so both ends share them and only alpha moves. A relative fade by 0.5 from
            // alpha 0.25 aims for 0.75.
            to_ = from_.withAlpha(relative ? from_.a + to_.a : to_.a);
        } else if (relative) {
            to_ = plus(from_, to_);
        }
        return true;
    }
    bool apply(float k) override {
        if (set_) set_(Color::lerp(from_, to_, k));
        return true;
    }

  private:
    ColorGetter get_;
    ColorSetter set_;
    Color from_;
    Color to_;
    bool alphaOnly_;
};

class ValueDriver final : public Driver {
  public:
    ValueDriver(float from, float to, std::function<void(float)> set)
        : from_(from), to_(to), set_(std::move(set)) {}

    bool begin(bool relative) override {
        // Turns the offset into an absolute target: from 2 with offset 3 ends at 5. The offset is
        // overwritten, so another relative begin would start from that 5 and aim for 7.
        if (relative) to_ = from_ + to_;
        return true;
    }
    bool apply(float k) override {
        // k is not clamped, so an easing that overshoots carries through: 10 to 20 at k = 1.1
        // hands out 21.
        if (set_) set_(from_ + (to_ - from_) * k);
        return true;
    }

  private:
    float from_;
    float to_;
    std::function<void(float)> set_;
};

// Touches nothing and reports success each time, leaving the tween's duration as its only effect.
class IdleDriver final : public Driver {
  public:
    bool begin(bool) override { return true; }
    bool apply(float) override { return true; }
};

}  // namespace

Tween color(Color from, Color to, double duration, ColorSetter set, Options options) {
    // Without a getter, begin keeps the given start colour.
    return Tween(std::make_unique<ColorDriver>(nullptr, std::move(set), from, to, false), duration,
                 std::move(options));
}

Tween color(ColorGetter get, ColorSetter set, Color to, double duration, Options options) {
    return Tween(std::make_unique<ColorDriver>(std::move(get), std::move(set), Color{}, to, false),
                 duration, std::move(options));
}

Tween fade(ColorGetter get, ColorSetter set, float alpha, double duration, Options options) {
    // The black in the target is a filler that begin replaces with the start colour's channels.
    return Tween(std::make_unique<ColorDriver>(std::move(get), std::move(set), Color{},
                                               Color{0, 0, 0, alpha}, true),
                 duration, std::move(options));
}

Tween value(float from, float to, double duration, std::function<void(float)> set,
            Options options) {
    return Tween(std::make_unique<ValueDriver>(from, to, std::move(set)), duration,
                 std::move(options));
}

Tween delay(double seconds, Options options) {
    return Tween(std::make_unique<IdleDriver>(), seconds, std::move(options));
}

}  // namespace engine::tween
