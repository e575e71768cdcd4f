#pragma once

#include <cstdint>

#include <box2d/b2_fixture.h>
#include <box2d/b2_world_callbacks.h>

#include "engine/physics/detail/fixture_owner.h"

namespace engine::physics::detail {

// Box2D's own filter has sixteen category bits; nodes have thirty-two layers. Box2D asks
// only when two pieces' boxes start to overlap (and after a refilter), not every step.
class LayerFilter final : public b2ContactFilter {
  public:
    explicit LayerFilter(const uint32_t* masks) : masks_(masks) {}

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return (masks_[layerOf(*colliderOf(a))] >> layerOf(*colliderOf(b))) & 1u;
    }

  private:
    const uint32_t* masks_;
};

}  // namespace engine::physics::detail
