#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/core/node.h"

namespace engine::anim {

// A clip tied to the node it animates: the tracks' paths are looked up once, and a track
// whose object is missing, or has nothing to tint or show a sprite, is reported once and
// left out.
class ClipBinding {
  public:
    ClipBinding(Node& root, std::shared_ptr<const Clip> clip);

    const Clip& clip() const { return *clip_; }
    // Sets every track to its value at `time` (held to 0..length). Stepped tracks (active,
    // sprite) are set only when their key changes, so they do not fight other code
    // between keys.
    void apply(double time);
    // Forgets which stepped keys were set, so the next apply sets them all again.
    void restart();

  private:
    struct Bound {
        const Track* track;
        NodeRef node;
        bool usable = true;
        size_t appliedKey = SIZE_MAX;
    };

    void check(Bound& bound, Node& root);

    std::shared_ptr<const Clip> clip_;
    std::vector<Bound> bound_;
};

}  // namespace engine::anim
