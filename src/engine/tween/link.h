#pragma once

#include "engine/core/node.h"
#include "engine/tween/options.h"

namespace engine::tween {

// True once the node behind a weak reference is gone or going.
inline bool gone(const NodeRef& ref) {
    Node* n = ref.get();
    return !n || n->isDestroyed();
}

// Takes the node a tween or sequence lives no longer than out of its options into a weak
// reference (the raw pointer would outlive the node), and clamps the delay.
inline void settleOptions(Options& options, NodeRef& link, bool& linked) {
    if (options.link) {
        link = options.link->ref();
        linked = true;
    }
    options.link = nullptr;
    if (options.delay < 0) options.delay = 0;
}

}  // namespace engine::tween
