#pragma once

// The tween system's record of one played tween or sequence; shared with the handles.

#include <variant>

#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"

namespace engine::tween {

class TweenSystem;

namespace detail {

struct Entry {
    Entry(TweenSystem& owner, std::variant<Tween, Sequence> what)
        : system(&owner), body(std::move(what)) {}

    const Options& options() const {
        return std::visit([](const auto& b) -> const Options& { return b.options(); }, body);
    }
    bool involves(const Node* node) const {
        return std::visit([node](const auto& b) { return b.involves(node); }, body);
    }
    bool holdsLiveNode() const {
        return std::visit([](const auto& b) { return b.holdsLiveNode(); }, body);
    }

    TweenSystem* system;
    std::variant<Tween, Sequence> body;
    double elapsed = 0;
    bool paused = false;
    // Played during a frame that has not reached the tween update yet: that frame's
    // time went by before it existed, so its first update leaves it at the start.
    bool fresh = false;
    bool done = false;  // finished or killed; removed after the update
};

}  // namespace detail
}  // namespace engine::tween
