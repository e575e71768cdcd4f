/*
 * Turns a list of points into two-point segments shifted by the collider's offset, and reports
 * each change made through the setters with shapeChanged().
 */
#include "engine/physics/edge_collider.h"

#include <nlohmann/json.hpp>

#include "engine/physics/detail/json_read.h"
#include "engine/physics/detail/shape_builder.h"

namespace engine::physics {

void EdgeCollider::setPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    shapeChanged();
}

void EdgeCollider::setLoop(bool loop) {
    loop_ = loop;
    shapeChanged();
}

void EdgeCollider::buildShapes(detail::ShapeBuilder& builder) {
    Vec2 shift = offset();
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        builder.segment(points_[i] + shift, points_[i + 1] + shift);
    }
    // With only two points the closing segment would lie on top of the first one.
    if (loop_ && points_.size() > 2) builder.segment(points_.back() + shift, points_[0] + shift);
}

void EdgeCollider::configureShape(const nlohmann::json& data) {
    detail::readPoints(data, "points", points_);
    loop_ = detail::readBool(data, "loop", loop_);
}

}  // namespace engine::physics
