#pragma once

#include <optional>

#include "engine/ui/geometry.h"

namespace engine {
class Node;
}

namespace engine::ui {

class Canvas;

// The outermost canvas on or above the node; nullptr outside any interface tree.
Canvas* rootCanvasOf(const Node& node);

// A child's place inside its parent's: its RectLayout against the parent's rectangle
// (a node without one fills the parent), moved by the node's local position, scaled
// around the pivot by its local scale and turned about the pivot by its local rotation.
UiPlace childPlace(const UiPlace& parent, const Node& child);

// The node's place computed down from its root canvas; nothing outside a canvas. The
// root canvas's own place is the whole canvas.
std::optional<UiPlace> placeOf(const Node& node);

}  // namespace engine::ui
