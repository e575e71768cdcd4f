#include "game/ui/panel_animation.h"

#include "engine/anim/clip_player.h"
#include "engine/anim/state_machine.h"
#include "engine/core/component.h"
#include "engine/core/node.h"

// A panel template animates its opening either with a state machine (its entry state
// plays the opening clip when it is switched on) or with a clip player that plays
// "open" on start.
engine::Component* FindPanelAnimator(engine::Node& node) {
    if (auto* machine = node.get<engine::anim::StateMachine>()) return machine;
    return node.get<engine::anim::ClipPlayer>();
}

void PlayPanelOpening(engine::Component& animator, float speed) {
    if (auto* machine = dynamic_cast<engine::anim::StateMachine*>(&animator)) {
        machine->setSpeed(speed);
    } else if (auto* player = dynamic_cast<engine::anim::ClipPlayer*>(&animator)) {
        player->setSpeed(speed);
        if (player->hasClip("open")) player->play("open");
    }
    animator.setEnabled(true);
}
