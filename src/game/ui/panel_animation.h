#pragma once

namespace engine {
class Component;
class Node;
}  // namespace engine

// The opening animation a panel template may carry, behind two calls so that panels do
// not depend on how animations are made.
engine::Component* FindPanelAnimator(engine::Node& node);
void PlayPanelOpening(engine::Component& animator, float speed);
