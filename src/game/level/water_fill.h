#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/node.h"

// The water of a tap: when the tap is made, fills its bubble with particles packed on a
// hexagonal grid, bottom row first, so that no two overlap (overlapping bodies push each
// other apart with a jolt the moment the simulation starts). The particles are roots of
// the scene, not children of the tap, so they fall freely once the bubble opens.
//
// JSON: "count" (50), "radius" (0.06, of one particle), "template"
// ("Prefabs/Level/WaterParticle"), "innerRadius" (0.83, of the bubble), "center" ([0, 0],
// the bubble's centre in the tap's space). A count beyond kMaxCount, a radius below
// kMinRadius or a number that is not finite is refused with the field and its value, and
// the fill keeps what it had (docs/levels.md, "Limits").
class WaterFill : public engine::Component {
  public:
    static constexpr const char* kTemplate = "Prefabs/Level/WaterParticle";
    // Gap between neighbours, as a fraction of the diameter, so they start apart.
    static constexpr float kGap = 0.02f;
    // Far more than any level needs, and still a simulation that keeps pace.
    static constexpr int kMaxCount = 1000;
    // Smaller particles tunnel through thin walls and fall below Box2D's own slop.
    static constexpr float kMinRadius = 0.01f;
    // The bubble's size and centre, in world units either way.
    static constexpr float kMaxReach = 100.0f;

    int count = 50;
    float radius = 0.06f;
    float innerRadius = 0.83f;
    engine::Vec2 center{};
    std::string particleTemplate = kTemplate;

    // Centres (in the bubble's space, its centre at the origin) of up to `count` particles
    // of `radius` inside a circle of `inner`: bottom row first, left to right in a row.
    static std::vector<engine::Vec2> Layout(int count, float radius, float inner);

    // The particles made at creation, in layout order.
    const std::vector<engine::NodeRef>& particles() const { return particles_; }

    void configure(const nlohmann::json& data) override;

  protected:
    void onCreate() override;

  private:
    std::vector<engine::NodeRef> particles_;
};
