#pragma once

#include "engine/core/component.h"

namespace engine::ui {

// Clips everything below the node to the node's rectangle, for drawing and for the
// pointer alike (a scroll view's viewport). Masks inside masks clip to the overlap.
class RectMask : public Component {};

}  // namespace engine::ui
