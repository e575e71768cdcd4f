#pragma once

namespace engine::ui {

class CanvasSystem;
class UiPainter;

// Lays out every live canvas and hands its images and texts to the painter: canvases by
// sorting order, inside a canvas in tree order (on one node the image before the text).
// Images wholly outside their clip are left out, and so are texts that cannot spill out
// of their rectangle (wrapping and truncating). The drawing layer calls this once a
// frame from its late-frame step.
void paintCanvases(CanvasSystem& system, UiPainter& painter);

}  // namespace engine::ui
