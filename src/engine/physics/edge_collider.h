#pragma once

#include <vector>

#include "engine/physics/collider.h"

namespace engine::physics {

// A line through points, solid from both sides (each segment is its own piece, so things
// can rest on either face); with loop set the last point joins the first. It encloses no
// area, so it has no mass and point queries never find it. JSON: "points": [[x, y], ...],
// "loop", besides the common fields.
class EdgeCollider final : public Collider {
  public:
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points);
    bool loop() const { return loop_; }
    void setLoop(bool loop);

  protected:
    void buildShapes(detail::ShapeBuilder& builder) override;
    const char* kind() const override { return "EdgeCollider"; }
    void configureShape(const nlohmann::json& data) override;

  private:
    std::vector<Vec2> points_;
    bool loop_ = false;
};

}  // namespace engine::physics
