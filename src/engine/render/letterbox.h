#pragma once

#include <optional>

#include "engine/core/math.h"
#include "engine/input/pointer.h"
#include "engine/render/backend.h"

namespace engine::render {

// A layout made for one aspect, shown in a window of any shape: the drawing goes into
// the largest rectangle of that aspect centred in the window, at the window's real pixel
// size, and what is left over either side is bars. Pure maths, so it can be checked
// without a display.

// The rectangle of the content's aspect (contentWidth : contentHeight) centred in an
// area of width x height pixels. A content size that is not positive takes the whole area.
PixelRect letterbox(int width, int height, int contentWidth, int contentHeight);

// A first window for a display: the content's aspect at `fraction` of the usable area
// (limited by whichever side runs out first), centred in it and never larger than it.
// Empty when the usable area is.
PixelRect fitWindow(PixelRect usable, int contentWidth, int contentHeight, double fraction);

// Where a pointer lands in the content.
struct ContentPoint {
    Vec2 position;  // content pixels from its top left, pinned inside it
    bool inside = false;
};

// A pointer in window coordinates to content pixels: window coordinates are scaled to
// drawing pixels first (they differ on high-density screens: `windowSize` is in window
// coordinates, `pixelSize` the same window in pixels), then `content` (a rectangle of
// those pixels) is the origin.
ContentPoint windowToContent(Vec2 point, Vec2 windowSize, Vec2 pixelSize, PixelRect content);

// What reaches the game of the window's pointer once the bars are taken into account.
// A press in a bar is nobody's: it is dropped along with its moves and release. A press
// that starts in the content and wanders into a bar carries on pinned to the edge, so a
// stroke ends where it left the picture. Moves with nothing pressed count only inside.
class PointerGate {
  public:
    // The position to hand on, or nullopt to drop the event.
    std::optional<Vec2> filter(input::PointerAction action, const ContentPoint& point);
    void reset() { pressed_ = false; }

  private:
    bool pressed_ = false;  // a press that started in the content is going on
};

}  // namespace engine::render
