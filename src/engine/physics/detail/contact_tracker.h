#pragma once

#include <cstdint>
#include <vector>

#include <box2d/b2_world_callbacks.h>

#include "engine/core/math.h"
#include "engine/physics/detail/pair_index.h"

class b2Contact;

namespace engine::physics {
class Collider;
}

namespace engine::physics::detail {

class NodeListeners;

struct ContactEvent {
    enum class Kind : uint8_t { Begin, Stay, End };
    Kind kind;
    bool trigger;
    Collider* a;
    Collider* b;
    // Taken when the event is recorded: a collider switched off before delivery has let go of
    // its node's listeners, but they must still hear the end.
    NodeListeners* listenersA;
    NodeListeners* listenersB;
    Vec2 point;
    Vec2 normal;  // from a towards b
};

// Turns Box2D's per-piece contacts into begin/stay/end events per pair of colliders. Box2D
// calls in during its step (and when bodies or pieces are destroyed or switched off); all we
// do then is bookkeeping in flat arrays. The events are handed out after the step.
class ContactTracker final : public b2ContactListener {
  public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    void beginStep(uint64_t step) { step_ = step; }
    // Stay events for the pairs touching since an earlier step whose nodes want them.
    void queueStays();
    std::vector<ContactEvent>& queue() { return queue_; }
    // Drops queued events naming the collider (it is being freed without its hooks).
    void forget(const Collider* collider);
    size_t pairCount() const { return pairs_.size(); }

  private:
    struct Pair {
        Collider* a;
        Collider* b;
        b2Contact* contact;  // one touching piece contact, or nullptr to search for one
        uint32_t touching;   // touching piece contacts between the two colliders
        uint64_t since;      // step of the begin
        bool trigger;
    };

    b2Contact* findTouching(const Pair& pair) const;
    void removePair(uint32_t index);

    PairIndex index_;
    std::vector<Pair> pairs_;
    std::vector<ContactEvent> queue_;
    uint64_t step_ = 0;
};

}  // namespace engine::physics::detail
