#include "game/ui/scene_transition_panel.h"

#include "engine/core/world.h"
#include "game/services/service_object.h"

SceneTransitionPanel* SceneTransitionPanel::Instance = nullptr;

SceneTransitionPanel* SceneTransitionPanel::GetInstance() {
    if (Instance) return Instance;
    engine::World& world = GameHost::World();
    engine::Node* node = world.instantiate("Prefabs/SceneTransitionPanel");
    if (!node) return GetOrCreateService(Instance, "SceneTransitionPanel");
    node->setName("SceneTransitionPanel");
    world.keepAcrossLoads(node);
    node->add<SceneTransitionPanel>();
    return Instance;
}

void SceneTransitionPanel::onCreate() {
    Instance = this;
}

void SceneTransitionPanel::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SceneTransitionPanel::In(const std::string& sceneName) {
    world().loadScene(sceneName);
}

void SceneTransitionPanel::In(int buildIndex) {
    world().loadScene(buildIndex);
}

void SceneTransitionPanel::Out() {
    ++outCount;
}
