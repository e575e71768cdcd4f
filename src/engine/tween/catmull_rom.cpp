#include "engine/tween/catmull_rom.h"

namespace engine::tween {

CatmullRomPath::CatmullRomPath(std::vector<Vec2> points) : points_(std::move(points)) {
    marks_.assign(points_.size(), 0.0f);
    float total = 0;
    for (size_t i = 1; i < points_.size(); ++i) {
        total += distance(points_[i - 1], points_[i]);
        marks_[i] = total;
    }
    for (size_t i = 1; i < marks_.size(); ++i) {
        // Points all in one place still need distinct marks to be passed one by one.
        marks_[i] = total > 0 ? marks_[i] / total
                              : static_cast<float>(i) / static_cast<float>(marks_.size() - 1);
    }
}

float CatmullRomPath::progressAt(size_t index) const {
    return index < marks_.size() ? marks_[index] : 1.0f;
}

Vec2 CatmullRomPath::at(float u) const {
    if (points_.empty()) return {};
    if (points_.size() == 1) return points_.front();
    // The leg that holds u; the first and last legs also take what lies beyond the ends.
    size_t leg = 0;
    while (leg + 2 < points_.size() && u > marks_[leg + 1]) ++leg;
    float span = marks_[leg + 1] - marks_[leg];
    float t = span > 0 ? (u - marks_[leg]) / span : 1.0f;

    Vec2 p1 = points_[leg];
    Vec2 p2 = points_[leg + 1];
    // Beyond the ends the curve mirrors the neighbouring point, so the first and last
    // legs leave and arrive along the line to their neighbour.
    Vec2 p0 = leg > 0 ? points_[leg - 1] : p1 * 2 - p2;
    Vec2 p3 = leg + 2 < points_.size() ? points_[leg + 2] : p2 * 2 - p1;

    float t2 = t * t;
    float t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
           0.5f;
}

}  // namespace engine::tween
