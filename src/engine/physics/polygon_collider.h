#pragma once

#include <string>
#include <vector>

#include "engine/physics/collider.h"

namespace engine::physics {

// An outline that may change at run time. Box2D takes convex pieces of up to eight points;
// longer or concave outlines are cut into such pieces (see convexPieces), and outlines that
// cannot be (crossing themselves, no area) are refused with a log line and leave the
// collider without a shape. JSON: "points": [[x, y], ...], besides the common fields.
class PolygonCollider final : public Collider {
  public:
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points);
    // The convex pieces in use; empty when the outline was refused or not set.
    const std::vector<std::vector<Vec2>>& pieces() const { return pieces_; }

  protected:
    void buildShapes(detail::ShapeBuilder& builder) override;
    const char* kind() const override { return "PolygonCollider"; }
    void configureShape(const nlohmann::json& data) override;

  private:
    void cut();
    void reportRefusal();

    std::vector<Vec2> points_;
    std::vector<std::vector<Vec2>> pieces_;
    std::string refusal_;  // waits here until the collider is on a node that can log it
};

}  // namespace engine::physics
