/*
 * Supplies a box, with its size and angle, to the collider base, which rebuilds the shapes
 * whenever a setter reports a change.
 */
#include "engine/physics/box_collider.h"

#include <nlohmann/json.hpp>

#include "engine/physics/detail/json_read.h"
#include "engine/physics/detail/shape_builder.h"

namespace engine::physics {

void BoxCollider::setSize(Vec2 size) {
    size_ = size;
    shapeChanged();
}

void BoxCollider::setAngle(float degrees) {
    angle_ = degrees;
    shapeChanged();
}

void BoxCollider::setShape(Vec2 center, Vec2 size, float degrees) {
    size_ = size;
    angle_ = degrees;
    // setOffset triggers the rebuild, so it must come last, once size and angle are stored.
    setOffset(center);
}

void BoxCollider::buildShapes(detail::ShapeBuilder& builder) {
    builder.box(offset(), size_, angle_);
}

// No rebuild here: the base's configure does one after this returns.
void BoxCollider::configureShape(const nlohmann::json& data) {
    size_ = detail::readVec2(data, "size", size_);
    angle_ = detail::readFloat(data, "angle", angle_);
}

}  // namespace engine::physics
