#pragma once

#include <functional>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace engine::tween {

// Tweens ready to play or to put into a sequence. Node tweens hold the node weakly and
// stop without calling back once it is destroyed. Positions are 2D: the z (draw depth)
// is left as it is.

// World position.
Tween move(Node& node, Vec2 to, double duration, Options options = {});
Tween moveX(Node& node, float to, double duration, Options options = {});
Tween moveY(Node& node, float to, double duration, Options options = {});
// Position relative to the parent.
Tween moveLocal(Node& node, Vec2 to, double duration, Options options = {});
Tween moveLocalX(Node& node, float to, double duration, Options options = {});
Tween moveLocalY(Node& node, float to, double duration, Options options = {});

// Local scale: the same on both axes, or per axis.
Tween scale(Node& node, float to, double duration, Options options = {});
Tween scale(Node& node, Vec2 to, double duration, Options options = {});

// Degrees counter-clockwise, taken as plain numbers (from 350 to 10 turns back 340).
Tween rotate(Node& node, float degrees, double duration, Options options = {});
Tween rotateLocal(Node& node, float degrees, double duration, Options options = {});

// Along a smooth curve from where the node is when the tween starts through every
// point in turn (offsets from that start with `relative`).
Tween path(Node& node, std::vector<Vec2> points, double duration, Options options = {});
Tween pathLocal(Node& node, std::vector<Vec2> points, double duration, Options options = {});

// Colours go through setters, so anything with a colour can be faded.
using ColorSetter = std::function<void(Color)>;
using ColorGetter = std::function<Color()>;
Tween color(Color from, Color to, double duration, ColorSetter set, Options options = {});
// Starts from what `get` says when the tween starts.
Tween color(ColorGetter get, ColorSetter set, Color to, double duration, Options options = {});
// Alpha only; the other channels stay as they were at the start.
Tween fade(ColorGetter get, ColorSetter set, float alpha, double duration, Options options = {});

// A number from `from` to `to`, handed to `set` on every change (a counter running up).
Tween value(float from, float to, double duration, std::function<void(float)> set,
            Options options = {});

// Nothing but time passing: with onComplete it is "after this long, do that".
Tween delay(double seconds, Options options = {});

}  // namespace engine::tween
