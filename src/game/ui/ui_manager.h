#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "game/ui/ui_panel_behaviour.h"

// The per-scene panel registry, on the scene's interface root. Dialogs are made on first
// use from "Prefabs/" + their type name, kept as children of the root (one per type),
// brought to the front when shown and hidden with their state kept.
//
// Panel types name themselves: `static constexpr const char* TypeName = "TipPanel";`.
class UIManager : public engine::Component {
  public:
    static UIManager* Current;

    template <typename T>
    static T* GetPanel() {
        // A template may carry its panel already (so it can also be shown by name).
        engine::Node* node = PanelNode(T::TypeName, [](engine::Node& n) {
            if (!n.get<T>()) n.add<T>();
        });
        return node ? node->get<T>() : nullptr;
    }

    template <typename T>
    static T* ShowPanel(PanelArgs args = {}) {
        UIManager* registry = Live();
        if (!registry) return nullptr;
        T* panel = GetPanel<T>();
        if (!panel) return nullptr;
        panel->node().setAsLastSibling();
        registry->OnShowPanel(*panel, std::move(args));
        return panel;
    }

    // A panel whose template carries its own component, by the type's name: for callers
    // that must not depend on the panel's code. nullptr (after the "CreateUI failed" line)
    // when there is no such template or it holds no panel.
    static UIPanelBehaviour* ShowPanel(const char* typeName, PanelArgs args = {});

    // The back key: the topmost open panel that answers it (a dialog closes, a screen goes
    // back), else the scene's own back action. False when nothing took it.
    static bool HandleBack();
    // What the back key does when no panel takes it (the level goes to the map); reset
    // with the scene, since the registry lives on the scene's interface root.
    void SetBackAction(std::function<void()> action) { backAction_ = std::move(action); }

    template <typename T>
    static void ClosePanel() {
        if (!Live()) return;
        if (T* panel = GetPanel<T>()) panel->node().setActive(false);
    }

    void OnShowPanel(UIPanelBehaviour& script, PanelArgs args);

  protected:
    void onCreate() override;
    void onDestroy() override;

  private:
    // `Current` unless it (or its object) was destroyed earlier in this frame: it stays
    // set until the frame ends, and a panel made under it then would go down with it.
    static UIManager* Live();
    // The registry's child for a panel type, made from its template when absent (with
    // `attach` adding the panel component); nullptr after a "CreateUI failed" line.
    static engine::Node* PanelNode(const char* typeName, void (*attach)(engine::Node&));

    std::function<void()> backAction_;
};
