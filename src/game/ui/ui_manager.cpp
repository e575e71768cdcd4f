#include "game/ui/ui_manager.h"

#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/resources/resources.h"
#include "engine/ui/rect_layout.h"

UIManager* UIManager::Current = nullptr;

void UIManager::onCreate() {
    Current = this;
}

void UIManager::onDestroy() {
    if (Current == this) Current = nullptr;
}

UIManager* UIManager::Live() {
    if (!Current || Current->isDestroyed() || Current->node().isDestroyed()) return nullptr;
    return Current;
}

void UIManager::OnShowPanel(UIPanelBehaviour& script, PanelArgs args) {
    startRoutine(script.Show(std::move(args)));
}

engine::Node* UIManager::PanelNode(const char* typeName, void (*attach)(engine::Node&)) {
    UIManager* registry = Live();
    if (!registry) return nullptr;
    engine::Node& root = registry->node();
    for (engine::Node* child : root.children()) {
        if (!child->isDestroyed() && child->name() == typeName) {
            child->setActive(true);
            return child;
        }
    }
    engine::World& world = root.world();
    engine::Node* made = nullptr;
    // A template name comes from code here, but keep to the loader's path rules anyway.
    if (world.resources().exists(std::string("Prefabs/") + typeName, {".json"})) {
        made = world.instantiate(std::string("Prefabs/") + typeName);
    }
    if (!made) {
        world.log().error(std::string("CreateUI failed: ") + typeName);
        return nullptr;
    }
    made->setName(typeName);
    made->setActive(true);
    made->setParent(&root, false);
    made->setLocalScale({1, 1, 1});
    made->setLocalRotation(0);
    made->setLocalPosition({0, 0, 0});
    if (auto* rect = made->get<engine::ui::RectLayout>()) {
        rect->setSizeDelta({0, 0});
        rect->setAnchoredPosition({0, 0});
    }
    attach(*made);
    return made;
}
