#include "app/window_events.h"

#include <SDL.h>

#include "engine/input/input_system.h"

namespace app {
namespace {

// Window coordinates to drawing pixels (they differ on high-density screens).
engine::Vec2 toPixels(SDL_Window* window, float x, float y) {
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_Renderer* r = SDL_GetRenderer(window);
    if (!r || SDL_GetRendererOutputSize(r, &pw, &ph) != 0) {
        pw = ww;
        ph = wh;
    }
    return {x * static_cast<float>(pw) / static_cast<float>(ww > 0 ? ww : 1),
            y * static_cast<float>(ph) / static_cast<float>(wh > 0 ? wh : 1)};
}

engine::Vec2 fingerPixels(SDL_Window* window, float nx, float ny) {
    int w = 1, h = 1;
    SDL_GetWindowSize(window, &w, &h);
    return toPixels(window, nx * static_cast<float>(w), ny * static_cast<float>(h));
}

}  // namespace

bool WindowEvents::pump(SDL_Window* window, engine::input::InputSystem& input) {
    using engine::input::PointerAction;
    long long& owner = owner_;
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches also arrive as synthetic mouse events; the finger events carry them.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                input.push(e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up,
                           toPixels(window, static_cast<float>(e.button.x),
                                    static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                input.push(PointerAction::Move, toPixels(window, static_cast<float>(e.motion.x),
                                                         static_cast<float>(e.motion.y)));
                break;
            case SDL_FINGERDOWN:
                if (owner != -1) break;
                owner = e.tfinger.fingerId;
                input.push(PointerAction::Down, fingerPixels(window, e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                if (e.tfinger.fingerId != owner) break;
                input.push(PointerAction::Move, fingerPixels(window, e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (e.tfinger.fingerId != owner) break;
                owner = -1;
                input.push(PointerAction::Up, fingerPixels(window, e.tfinger.x, e.tfinger.y));
                break;
            default:
                break;
        }
    }
    return open;
}

}  // namespace app
