#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/drawable.h"
#include "engine/render/shapes.h"

namespace engine::render {

// A line through points, such as a pencil stroke: width and colour run from the first
// point to the last, ends and sharp corners are round, edges are soft. Points are in the
// node's space (moving with it) unless set to world space.
class LineStrip : public Drawable {
  public:
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points) { points_ = std::move(points); }
    void addPoint(Vec2 p) { points_.push_back(p); }
    void setPoint(size_t index, Vec2 p) { points_.at(index) = p; }
    void clearPoints() { points_.clear(); }
    size_t pointCount() const { return points_.size(); }

    bool worldSpace() const { return worldSpace_; }
    void setWorldSpace(bool world) { worldSpace_ = world; }

    // World units; the node's scale does not thicken the line.
    float startWidth() const { return startWidth_; }
    float endWidth() const { return endWidth_; }
    void setWidth(float width) { startWidth_ = endWidth_ = width; }
    void setWidths(float start, float end) {
        startWidth_ = start;
        endWidth_ = end;
    }
    Color startColor() const { return startColor_; }
    Color endColor() const { return endColor_; }
    void setColor(Color c) { startColor_ = endColor_ = c; }
    void setColors(Color start, Color end) {
        startColor_ = start;
        endColor_ = end;
    }

    void draw(Painter& painter) override;
    // "points" [[x, y], ...], "worldSpace", "width" or "startWidth"/"endWidth", "color" or
    // "startColor"/"endColor", and the shared drawable fields.
    void configure(const nlohmann::json& data) override;

  private:
    std::vector<Vec2> points_;
    std::vector<Vec2> scratch_;
    bool worldSpace_ = false;
    float startWidth_ = 0.1f;
    float endWidth_ = 0.1f;
    Color startColor_ = Color::black();
    Color endColor_ = Color::black();
};

}  // namespace engine::render
