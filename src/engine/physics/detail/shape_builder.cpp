#include "engine/physics/detail/shape_builder.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_polygon_shape.h>

#include "engine/core/node.h"
#include "engine/physics/detail/b2_convert.h"
#include "engine/platform/log.h"

namespace engine::physics::detail {
namespace {

// Box2D welds polygon points closer than half its slop, and its mass code asserts on pieces
// without area; we stay clear of both. These are in Box2D's lengths.
constexpr float kMinSpacing = b2_linearSlop;
constexpr float kMinArea = 1e-5f;
// Thinner boxes than this are made this thin (a stroke segment may be very short).
constexpr float kMinHalfExtent = 0.5f * b2_linearSlop;

// Box2D rounds polygons and segments by a skin of b2_polygonRadius in its own lengths: they
// collide that much further out. Levels are laid out (a stroke resting on a post's corner,
// a drop running along a stroke) with the skin the game has always had, so it keeps its
// size in game units whatever the length scale.
float skin() {
    return b2_polygonRadius * kLengthScale;
}

}  // namespace

ShapeBuilder::ShapeBuilder(b2Body& body, const Node& bodyNode, const Node& node,
                           const b2FixtureDef& def, float density, Logger& log, const char* kind)
    : body_(body),
      def_(def),
      density_(density),
      log_(log),
      node_(node),
      kind_(kind),
      sameNode_(&bodyNode == &node) {
    Vec3 s = node.lossyScale();
    scale_ = {s.x, s.y};
    nodePosition_ = node.position().xy();
    nodeRotation_ = node.rotation();
    bodyPosition_ = bodyNode.position().xy();
    bodyRotation_ = bodyNode.rotation();
}

Vec2 ShapeBuilder::toBody(Vec2 local) const {
    Vec2 scaled{local.x * scale_.x, local.y * scale_.y};
    if (sameNode_) return scaled;
    Vec2 world = nodePosition_ + scaled.rotated(nodeRotation_);
    return (world - bodyPosition_).rotated(-bodyRotation_);
}

void ShapeBuilder::refuse(const std::string& what) {
    log_.warning(node_.path() + ": " + kind_ + ": " + what + "; that shape is left out");
}

void ShapeBuilder::add(const b2Shape& shape) {
    def_.shape = &shape;
    def_.density = 0;  // the body's mass is worked out once for all new pieces
    b2Fixture* f = body_.CreateFixture(&def_);
    f->SetDensity(toB2Density(density_));
    fixtures_.push_back(f);
}

void ShapeBuilder::circle(Vec2 center, float radius) {
    float r = radius * std::max(std::fabs(scale_.x), std::fabs(scale_.y));
    if (!(toB2Length(r) >= kMinSpacing)) {
        refuse("a circle needs a radius of at least " + std::to_string(fromB2Length(kMinSpacing)));
        return;
    }
    if (!(r <= kMaxCoordinate)) {
        refuse("a circle's radius of " + std::to_string(r) + " is beyond the world");
        return;
    }
    b2CircleShape shape;
    shape.m_p = toB2(toBody(center));
    shape.m_radius = toB2Length(r);
    add(shape);
}

void ShapeBuilder::box(Vec2 center, Vec2 size, float degrees) {
    if (!(size.x > 0 && size.y > 0)) {
        refuse("a box needs a width and a height above zero");
        return;
    }
    float hx = 0.5f * size.x * std::fabs(scale_.x);
    float hy = 0.5f * size.y * std::fabs(scale_.y);
    if (!(hx <= kMaxCoordinate && hy <= kMaxCoordinate)) {
        refuse("a box of " + std::to_string(2 * hx) + " by " + std::to_string(2 * hy) +
               " is beyond the world");
        return;
    }
    // A mirrored node turns the box the other way.
    float turn = scale_.x * scale_.y < 0 ? -degrees : degrees;
    float angle = sameNode_ ? turn : nodeRotation_ - bodyRotation_ + turn;
    b2PolygonShape shape;
    shape.SetAsBox(std::max(toB2Length(hx), kMinHalfExtent),
                   std::max(toB2Length(hy), kMinHalfExtent), toB2(toBody(center)),
                   toB2Radians(angle));
    shape.m_radius = skin();
    add(shape);
}

void ShapeBuilder::convex(const std::vector<Vec2>& points) {
    if (points.size() < 3 || points.size() > static_cast<size_t>(b2_maxPolygonVertices)) {
        refuse("a convex piece needs 3 to " + std::to_string(b2_maxPolygonVertices) + " points");
        return;
    }
    b2Vec2 v[b2_maxPolygonVertices];
    int n = static_cast<int>(points.size());
    float twiceArea = 0;
    for (int i = 0; i < n; ++i) v[i] = toB2(toBody(points[static_cast<size_t>(i)]));
    for (int i = 0; i < n; ++i) {
        const b2Vec2& a = v[i];
        const b2Vec2& b = v[(i + 1) % n];
        twiceArea += b2Cross(a, b);
        for (int j = i + 1; j < n; ++j) {
            if (b2Distance(v[i], v[j]) < kMinSpacing) {
                refuse("a polygon piece has points too close together at this scale");
                return;
            }
        }
    }
    if (std::fabs(twiceArea) * 0.5f < kMinArea) {
        refuse("a polygon piece has no area at this scale");
        return;
    }
    b2PolygonShape shape;
    shape.Set(v, n);
    shape.m_radius = skin();
    add(shape);
}

void ShapeBuilder::segment(Vec2 a, Vec2 b) {
    b2Vec2 p = toB2(toBody(a)), q = toB2(toBody(b));
    if (b2Distance(p, q) < kMinSpacing) return;  // nothing to stand on
    b2EdgeShape shape;
    shape.SetTwoSided(p, q);
    shape.m_radius = skin();
    add(shape);
}

}  // namespace engine::physics::detail
