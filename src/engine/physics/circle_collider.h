#pragma once

#include "engine/physics/collider.h"

namespace engine::physics {

// JSON: "radius" (0.5 at first), besides the common collider fields.
class CircleCollider final : public Collider {
  public:
    float radius() const { return radius_; }
    void setRadius(float radius);

  protected:
    void buildShapes(detail::ShapeBuilder& builder) override;
    const char* kind() const override { return "CircleCollider"; }
    void configureShape(const nlohmann::json& data) override;

  private:
    float radius_ = 0.5f;
};

}  // namespace engine::physics
