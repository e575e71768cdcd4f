#pragma once

struct SDL_Window;

namespace engine::input {
class InputSystem;
}

namespace app {

// Drains the window's event queue: pointer events go to the input system (mouse and the
// first finger alike, in drawing pixels).
class WindowEvents {
  public:
    // False when the player closed the window.
    bool pump(SDL_Window* window, engine::input::InputSystem& input);

  private:
    // One pointer only: the first finger down owns it until it lifts.
    long long owner_ = -1;
};

}  // namespace app
