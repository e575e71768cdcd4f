/*
 * Keeps at most one node per panel name under the registry's own node, and shows and walks those
 * nodes. The static calls start from Live() and give up quietly when there is no usable registry.
 * PanelNode() finds or makes the child, ShowPanel() moves it to the front, and OnShowPanel() then
 * starts the panel's Show() routine on the registry. HandleBack() goes through the same children
 * in reverse.
 */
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
    // Another registry may have replaced this one by now, and clearing Current without the test
    // would drop it.
    if (Current == this) Current = nullptr;
}

UIManager* UIManager::Live() {
    if (!Current || Current->isDestroyed() || Current->node().isDestroyed()) return nullptr;
    return Current;
}

void UIManager::OnShowPanel(UIPanelBehaviour& script, PanelArgs args) {
    startRoutine(script.Show(std::move(args)));
}

UIPanelBehaviour* UIManager::ShowPanel(const char* typeName, PanelArgs args) {
    UIManager* registry = Live();
    if (!registry) return nullptr;
    // Nothing is attached here, so the panel can come only from the template itself.
    engine::Node* node = PanelNode(typeName, [](engine::Node&) {});
    if (!node) return nullptr;
    auto* panel = node->get<UIPanelBehaviour>();
    if (!panel) {
        node->world().log().error(std::string("CreateUI failed: ") + typeName +
                                  " (its template holds no panel)");
        // PanelNode() has switched the node on. It stays a child, so the next call with this name
        // finds it again and ends here too.
        node->setActive(false);
        return nullptr;
    }
    node->setAsLastSibling();
    registry->OnShowPanel(*panel, std::move(args));
    return panel;
}

bool UIManager::HandleBack() {
    UIManager* registry = Live();
    if (!registry) return false;
    // Front to back: the last child is drawn on top.
    std::vector<engine::Node*> children = registry->node().children();
    // Walks a copy, so an OnBack() that reorders the children does not upset the loop. With A, B,
    // C in the list, C is asked first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        engine::Node* child = *it;
        if (child->isDestroyed() || !child->activeInHierarchy()) continue;
        auto* panel = child->get<UIPanelBehaviour>();
        if (panel && panel->OnBack()) return true;
    }
    if (auto* panel = registry->node().get<UIPanelBehaviour>(); panel && panel->OnBack())
        return true;
    if (!registry->backAction_) return false;
    // Copied: the action may load another scene and take this registry with it.
    auto action = registry->backAction_;
    action();
    return true;
}

engine::Node* UIManager::PanelNode(const char* typeName, void (*attach)(engine::Node&)) {
    UIManager* registry = Live();
    if (!registry) return nullptr;
    engine::Node& root = registry->node();
    for (engine::Node* child : root.children()) {
        // Hidden children match as well, which is how a closed panel comes back with its state.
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
    // The lookup above goes by name; without this, the next call would make a second copy.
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
