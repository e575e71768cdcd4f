#pragma once

#include <string>
#include <vector>

#include <box2d/b2_fixture.h>

#include "engine/core/math.h"

class b2Body;
class b2Shape;

namespace engine {
class Logger;
class Node;
}  // namespace engine

namespace engine::physics::detail {

// Puts a collider's shapes on its body. Colliders describe them in their node's own space;
// this carries them through the node's world scale, rotation and place into the body's
// frame, and refuses (with a log line) what Box2D could not take.
class ShapeBuilder {
  public:
    // `kind` names the collider type in messages.
    ShapeBuilder(b2Body& body, const Node& bodyNode, const Node& node, const b2FixtureDef& def,
                 float density, Logger& log, const char* kind);

    void circle(Vec2 center, float radius);
    void box(Vec2 center, Vec2 size, float degrees);
    // A convex piece of 3..8 points, either winding.
    void convex(const std::vector<Vec2>& points);
    void segment(Vec2 a, Vec2 b);

    std::vector<b2Fixture*>& fixtures() { return fixtures_; }

  private:
    Vec2 toBody(Vec2 local) const;
    void add(const b2Shape& shape);
    void refuse(const std::string& what);

    b2Body& body_;
    b2FixtureDef def_;
    float density_;
    Logger& log_;
    const Node& node_;
    const char* kind_;
    bool sameNode_;
    Vec2 scale_;
    Vec2 nodePosition_, bodyPosition_;
    float nodeRotation_, bodyRotation_;
    std::vector<b2Fixture*> fixtures_;
};

}  // namespace engine::physics::detail
