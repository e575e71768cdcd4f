#pragma once

#include <optional>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/geometry.h"

namespace engine {
class Node;
}

namespace engine::ui {

// A node met while walking an interface tree.
struct UiVisit {
    Node* node = nullptr;
    UiPlace place;
    Rect rect;                 // canvas units
    std::optional<Rect> clip;  // from the masks above it, canvas units
};

// The canvas's node and every active node below it, in drawing order: a parent before
// its children, earlier siblings (and all below them) before later ones.
std::vector<UiVisit> walkCanvas(const Canvas& canvas, const CanvasView& view);

}  // namespace engine::ui
