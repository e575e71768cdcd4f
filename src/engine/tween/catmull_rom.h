#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine::tween {

// A smooth curve through every one of its points. Progress is shared out by the distance
// between points, so a flight along it keeps a roughly even speed instead of rushing the
// long legs.
class CatmullRomPath {
  public:
    CatmullRomPath() = default;
    explicit CatmullRomPath(std::vector<Vec2> points);

    // u in 0..1 from the first point to the last; outside that range the end legs carry
    // on, so an overshooting ease keeps going past the target instead of stopping dead.
    Vec2 at(float u) const;
    // Where along 0..1 the curve passes through point `index`.
    float progressAt(size_t index) const;
    const std::vector<Vec2>& points() const { return points_; }

  private:
    std::vector<Vec2> points_;
    std::vector<float> marks_;  // progress at each point, 0 .. 1
};

}  // namespace engine::tween
