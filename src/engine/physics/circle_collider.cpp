/*
 * Supplies a circle of the stored radius to the collider base, which handles rebuilding.
 */
#include "engine/physics/circle_collider.h"

#include <nlohmann/json.hpp>

#include "engine/physics/detail/json_read.h"
#include "engine/physics/detail/shape_builder.h"

namespace engine::physics {

void CircleCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void CircleCollider::buildShapes(detail::ShapeBuilder& builder) {
    builder.circle(offset(), radius_);
}

// Only stores the radius; the base's configure rebuilds once afterwards.
void CircleCollider::configureShape(const nlohmann::json& data) {
    radius_ = detail::readFloat(data, "radius", radius_);
}

}  // namespace engine::physics
