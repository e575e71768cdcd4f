/*
 * Maps the component's lifecycle onto the panel hooks: OnAwake() and OnRegEvent() at creation, the
 * OnStart() routine at start, OnShow() at each showing, and OnUnregEvent() before OnBeginDestroy()
 * at the end.
 */
#include "game/ui/ui_panel_behaviour.h"

#include "game/ui/panel_animation.h"

engine::Routine UIPanelBehaviour::OnStart() {
    co_return;
}

void UIPanelBehaviour::onCreate() {
    animator = FindPanelAnimator(node());
    t = &node();
    // Both fields are set by now, so the hooks can use them.
    OnAwake();
    OnRegEvent();
}

void UIPanelBehaviour::onDestroy() {
    OnUnregEvent();
    OnBeginDestroy();
}

void UIPanelBehaviour::onStart() {
    startRoutine(RunStart());
}

engine::Routine UIPanelBehaviour::RunStart() {
    co_await OnStart();
}

engine::Routine UIPanelBehaviour::Show(PanelArgs args) {
    if (animator) PlayPanelOpening(*animator, 1.6f);
    OnShow(args);
    co_return;
}

void UIPanelBehaviour::OnCloseAnimator() {
    if (animator) animator->setEnabled(false);
}
