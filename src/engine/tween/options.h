#pragma once

#include <functional>
#include <string>

#include "engine/tween/ease.h"

namespace engine {
class Node;
}

namespace engine::tween {

enum class LoopMode {
    Restart,  // each pass runs from the start values again
    Yoyo,     // every other pass runs back
};

// How a tween or a sequence plays. Every field has a default, so callers name only what
// they need, in this order: {.delay = 0.15, .ease = Ease::OutBack, .onComplete = ...}.
struct Options {
    double delay = 0;          // seconds before it starts; start values are read after it
    Ease ease = Ease::Linear;  // single tweens only
    int loops = 1;             // passes; -1 repeats until killed
    LoopMode loopMode = LoopMode::Restart;
    bool relative = false;  // the target is an offset from the start value ("by", not "to")
    bool unscaled = false;  // runs on real time, so it goes on while play is paused
    std::function<void()> onComplete = {};  // once, at the natural end or kill(true)
    std::function<void()> onUpdate = {};    // after every change of the values
    std::string group = {};                 // for killGroup
    // The tween lives only as long as this node: when it is destroyed the tween stops
    // without calling back. Tweens that drive a node are tied to it anyway; this is for
    // value, colour and delay tweens whose callbacks reach into an object.
    Node* link = nullptr;
};

}  // namespace engine::tween
