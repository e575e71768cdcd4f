#pragma once

#include "engine/render/letterbox.h"

namespace engine::input {
class InputSystem;
}
namespace engine::render {
class SdlBackend;
}

namespace app {

// Drains the window's event queue: pointer events go to the input system (mouse and the
// first finger alike), in pixels of the drawn content, whatever the window's size and
// pixel density; presses in the bars around it are dropped.
class WindowEvents {
  public:
    // False when the player closed the window.
    bool pump(const engine::render::SdlBackend& window, engine::input::InputSystem& input);

  private:
    // One pointer only: the first finger down owns it until it lifts.
    long long owner_ = -1;
    engine::render::PointerGate gate_;
};

}  // namespace app
