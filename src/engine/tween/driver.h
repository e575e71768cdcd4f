#pragma once

namespace engine {
class Node;
}

namespace engine::tween {

// What a tween changes. A tween reads the start values once, when it actually starts
// (after its delay), then sets values for each eased progress.
class Driver {
  public:
    virtual ~Driver() = default;
    // Reads the start values; with `relative` the target is taken as an offset from
    // them. False when the target is gone.
    virtual bool begin(bool relative) = 0;
    // Sets the values at eased progress k: 0 is the start, 1 the target; back and
    // elastic eases leave 0..1. False when the target is gone.
    virtual bool apply(float k) = 0;
    // The node it drives, if any, for killing by target.
    virtual const Node* target() const { return nullptr; }
};

}  // namespace engine::tween
