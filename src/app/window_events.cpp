/*
 * Turns queued SDL events into pointer and back-key input for the game. pump() empties the queue
 * on each call; mouse and finger positions are taken in window coordinates, mapped to content by
 * the backend and passed through gate_, which may hold them back, before they reach the input
 * system. owner_ lasts between calls, so a finger that went down in one pump is still followed in
 * the next.
 */
#include "app/window_events.h"

#include <SDL.h>

#include "engine/input/input_system.h"
#include "engine/render/sdl_backend.h"

namespace app {
namespace {

// Fingers come in window fractions; the window's size turns them into coordinates.
engine::Vec2 fingerPoint(const engine::render::SdlBackend& window, float nx, float ny) {
    int w = 1, h = 1;
    SDL_GetWindowSize(window.window(), &w, &h);
    // A finger at 0.5, 0.25 in a window of 800 by 600 lands at 400, 150.
    return {nx * static_cast<float>(w), ny * static_cast<float>(h)};
}

}  // namespace

bool WindowEvents::pump(const engine::render::SdlBackend& window,
                        engine::input::InputSystem& input) {
    using engine::input::PointerAction;
    long long& owner = owner_;
    auto send = [&](PointerAction action, engine::Vec2 windowPoint) {
        if (auto at = gate_.filter(action, window.pointerToContent(windowPoint)))
            input.push(action, *at);
    };
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // Draining goes on after a quit, so events queued behind it are still handled
                // before the caller hears false.
                open = false;
                break;
            case SDL_WINDOWEVENT:
                // The picture may be gone or the wrong size: show the next frame whatever
                // it looks like.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED)
                    window.showAgain();
                break;
            case SDL_KEYDOWN:
                // Held keys repeat; a phone's back key is one press per press.
                if (e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat) input.pushBack();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches also arrive as synthetic mouse events; the finger events carry them.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                send(e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up,
                     {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                // Moves are sent with no button held as well; those made up from touches are left
                // out, or a finger's motion would count twice.
                send(PointerAction::Move,
                     {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                break;
            case SDL_FINGERDOWN:
                // A second finger is ignored while the first is down. Its id does not become the
                // owner, so its moves and its lift fail the checks below too.
                if (owner != -1) break;
                owner = e.tfinger.fingerId;
                send(PointerAction::Down, fingerPoint(window, e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                if (e.tfinger.fingerId != owner) break;
                send(PointerAction::Move, fingerPoint(window, e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (e.tfinger.fingerId != owner) break;
                // Freed whatever the gate does with the Up, so the next finger down can take over.
                owner = -1;
                send(PointerAction::Up, fingerPoint(window, e.tfinger.x, e.tfinger.y));
                break;
            default:
                break;
        }
    }
    return open;
}

}  // namespace app
