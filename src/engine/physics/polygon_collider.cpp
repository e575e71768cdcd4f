/*
 * Turns an outline into convex pieces when the points are set or read from JSON, then hands those
 * pieces to the shape builder on request. Cutting and reporting are separate, because points can
 * arrive before the collider can log.
 */
#include "engine/physics/polygon_collider.h"

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/physics/detail/json_read.h"
#include "engine/physics/detail/shape_builder.h"
#include "engine/physics/polygon_pieces.h"
#include "engine/platform/log.h"

namespace engine::physics {

void PolygonCollider::setPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    // Cut before shapeChanged(), so that a rebuild finds the new pieces and not the old ones.
    cut();
    shapeChanged();
}

void PolygonCollider::cut() {
    pieces_.clear();
    refusal_.clear();
    if (points_.empty()) return;
    PolygonPieces result = convexPieces(points_);
    if (!result.problem.empty()) {
        refusal_ = "the outline of " + std::to_string(points_.size()) + " points " +
                   result.problem + "; the collider has no shape";
        reportRefusal();
        return;
    }
    pieces_ = std::move(result.pieces);
}

void PolygonCollider::reportRefusal() {
    // The active check guards world() and node() below. Clearing the text after logging keeps
    // later rebuilds from repeating it.
    if (refusal_.empty() || !isActiveAndEnabled()) return;
    world().log().warning(node().path() + ": PolygonCollider: " + refusal_);
    refusal_.clear();
}

void PolygonCollider::buildShapes(detail::ShapeBuilder& builder) {
    reportRefusal();
    // pieces_ stays free of the offset, so a changed offset needs no new cut.
    Vec2 shift = offset();
    std::vector<Vec2> moved;
    for (const auto& piece : pieces_) {
        moved.clear();
        for (Vec2 p : piece) moved.push_back(p + shift);
        builder.convex(moved);
    }
}

void PolygonCollider::configureShape(const nlohmann::json& data) {
    if (detail::readPoints(data, "points", points_)) cut();
}

}  // namespace engine::physics
