#include "game/ui/panel_animation.h"

#include "engine/core/component.h"
#include "engine/core/node.h"

// Panel templates get their opening animations with the animation layer; until a template
// carries one there is nothing to find or play.
engine::Component* FindPanelAnimator(engine::Node&) {
    return nullptr;
}

void PlayPanelOpening(engine::Component& animator, float) {
    animator.setEnabled(true);
}
