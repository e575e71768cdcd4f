#include "engine/tween/handle.h"

#include "engine/tween/entry.h"
#include "engine/tween/tween_system.h"

namespace engine::tween {

std::shared_ptr<detail::Entry> TweenHandle::live() const {
    auto e = entry_.lock();
    return e && !e->done ? e : nullptr;
}

void TweenHandle::kill(bool complete) const {
    // Held here so the record outlives its own callbacks even if they drop the handle.
    if (auto e = live()) e->system->kill(*e, complete);
}

void TweenHandle::pause() const {
    if (auto e = live()) e->paused = true;
}

void TweenHandle::resume() const {
    if (auto e = live()) e->paused = false;
}

bool TweenHandle::isActive() const {
    return live() != nullptr;
}

bool TweenHandle::isPlaying() const {
    auto e = live();
    return e && !e->paused;
}

double TweenHandle::elapsed() const {
    auto e = live();
    return e ? e->elapsed : 0;
}

}  // namespace engine::tween
