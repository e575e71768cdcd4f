#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/geometry.h"

namespace engine::ui {

// How one canvas maps to the screen it is shown on.
struct CanvasView {
    float scale = 1;  // pixels per canvas unit
    Vec2 screen{0, 0};

    Vec2 size() const { return scale > 0 ? screen / scale : Vec2{}; }
    Rect rect() const { return {0, 0, size().x, size().y}; }
    Vec2 toCanvas(Vec2 pixel) const {
        return scale > 0 ? Vec2{pixel.x / scale, (screen.y - pixel.y) / scale} : Vec2{};
    }
    Vec2 toScreen(Vec2 canvas) const { return {canvas.x * scale, screen.y - canvas.y * scale}; }
    ScreenRect toScreen(const Rect& r) const {
        return {r.x * scale, screen.y - r.top() * scale, r.width * scale, r.height * scale};
    }
};

// The root of an interface tree. Its rectangle is the whole screen measured in canvas
// units: the scale is chosen so that the reference resolution's width (match 0), height
// (match 1) or a blend of both (in between, geometrically) fits the screen. Canvases
// with a higher sorting order are drawn over lower ones; inside a canvas later siblings
// are drawn over earlier ones.
//
// A canvas inside another canvas's tree is laid out and drawn as part of that tree; its
// own settings are not used.
class Canvas : public Component {
  public:
    static constexpr Vec2 kReferenceResolution{750, 1334};

    Vec2 referenceResolution() const { return reference_; }
    void setReferenceResolution(Vec2 size);
    float match() const { return match_; }
    void setMatch(float match);
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }

    float scaleFor(Vec2 screen) const;
    CanvasView viewFor(Vec2 screen) const { return {scaleFor(screen), screen}; }
    // For the screen size held by the world's CanvasSystem (the reference resolution
    // when there is none).
    CanvasView view() const;
    // Pixels per canvas unit on that screen.
    float scale() const { return view().scale; }

    // Not inside another canvas's tree.
    bool isRoot() const;

    void configure(const nlohmann::json& data) override;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    Vec2 reference_ = kReferenceResolution;
    float match_ = 0;
    int sortingOrder_ = 0;
};

}  // namespace engine::ui
