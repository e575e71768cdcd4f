#pragma once

#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/geometry.h"
#include "engine/ui/metrics.h"

namespace engine::ui {

// Knows the screen the interface is shown on and the canvases that are live. The app
// sets the screen size from the window (tests set it by hand) and the drawing layer
// hands it the metrics. Add it to the world before scenes are built: canvases sign up
// with it when they are switched on.
class CanvasSystem final : public WorldSystem {
  public:
    Vec2 screenSize() const { return screen_; }
    void setScreenSize(Vec2 pixels);

    const UiMetrics* metrics() const { return metrics_; }
    void setMetrics(const UiMetrics* metrics) { metrics_ = metrics; }

    // Canvases at the root of an interface tree, in drawing order: by sorting order,
    // then by their place in the scene.
    std::vector<Canvas*> rootCanvases() const;
    CanvasView viewOf(const Canvas& canvas) const { return canvas.viewFor(screen_); }

    // The node's rectangle in screen pixels; nothing outside a canvas.
    std::optional<ScreenRect> screenRectOf(const Node& node) const;

    // Runs the layout groups of every live canvas: first each group that fits its own
    // size to its children (innermost first), then each group's placement of its
    // children (outermost first). Pointer routing and drawing call it; code that needs
    // rectangles right after changing a group's children can too.
    void refreshLayout();

    // Called by Canvas when it is switched on and off.
    void attach(Canvas* canvas);
    void detach(Canvas* canvas);

  private:
    Vec2 screen_ = Canvas::kReferenceResolution;
    const UiMetrics* metrics_ = nullptr;
    std::vector<Canvas*> canvases_;
};

}  // namespace engine::ui
