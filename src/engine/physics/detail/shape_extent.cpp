/*
 * Measures how far a shape reaches from its body's origin, in Box2D's lengths, as the farthest
 * centre or corner plus the shape's radius.
 */
#include "engine/physics/detail/shape_extent.h"

#include <algorithm>

#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_polygon_shape.h>

namespace engine::physics::detail {

float reachOf(const b2Shape& shape) {
    float reach = 0;
    switch (shape.GetType()) {
        case b2Shape::e_circle:
            reach = static_cast<const b2CircleShape&>(shape).m_p.Length();
            break;
        case b2Shape::e_polygon: {
            const auto& p = static_cast<const b2PolygonShape&>(shape);
            // The point of a polygon farthest from the origin is a corner, so its sides need no
            // check.
            for (int i = 0; i < p.m_count; ++i) reach = std::max(reach, p.m_vertices[i].Length());
            break;
        }
        case b2Shape::e_edge: {
            const auto& e = static_cast<const b2EdgeShape&>(shape);
            reach = std::max(e.m_vertex1.Length(), e.m_vertex2.Length());
            break;
        }
        case b2Shape::e_chain: {
            const auto& c = static_cast<const b2ChainShape&>(shape);
            for (int i = 0; i < c.m_count; ++i) reach = std::max(reach, c.m_vertices[i].Length());
            break;
        }
        default:
            break;
    }
    // For polygons and segments the radius is their rounding skin. A circle of radius 2 centred at
    // (3, 4) gives 5 + 2 = 7.
    return reach + shape.m_radius;
}

}  // namespace engine::physics::detail
