#include "game/ui/back_key.h"

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "game/ui/scene_transition_panel.h"
#include "game/ui/ui_manager.h"

void BackKey::onFrame() {
    auto* input = world().findSystem<engine::input::InputSystem>();
    if (!input || !input->backPressed()) return;
    // Half-way through a scene change the old scene is still there: going back from it
    // would start a second change.
    if (SceneTransitionPanel* transition = SceneTransitionPanel::Instance;
        transition && transition->state() != SceneTransitionPanel::State::Idle)
        return;
    UIManager::HandleBack();
}
