#pragma once

#include "engine/physics/collider.h"

namespace engine::physics {

// JSON: "size": [w, h] (1 by 1 at first), "angle" in degrees, besides the common fields.
class BoxCollider final : public Collider {
  public:
    Vec2 size() const { return size_; }
    void setSize(Vec2 size);
    float angle() const { return angle_; }
    void setAngle(float degrees);
    // Both at once, for a stroke segment: one rebuild instead of two.
    void setShape(Vec2 center, Vec2 size, float degrees);

  protected:
    void buildShapes(detail::ShapeBuilder& builder) override;
    const char* kind() const override { return "BoxCollider"; }
    void configureShape(const nlohmann::json& data) override;

  private:
    Vec2 size_{1, 1};
    float angle_ = 0;
};

}  // namespace engine::physics
