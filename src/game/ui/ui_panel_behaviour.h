#pragma once

#include <any>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"

// Arguments given to a panel when it is shown; each panel says what it expects.
using PanelArgs = std::vector<std::any>;

// Base of every screen, dialog and list entry: turns the object's lifecycle into a fixed
// set of hooks, so a panel finds its children once, subscribes to change events once and
// unsubscribes when it is destroyed.
class UIPanelBehaviour : public engine::Component {
  public:
    // The opening step of a panel: plays its opening animation (faster than authored),
    // then hands it the arguments.
    engine::Routine Show(PanelArgs args);
    void OnCloseAnimator();

    // The back key reached this panel while it is the topmost open one: true when it took
    // it (closed itself, went back a screen). Panels that ignore it let it pass down.
    virtual bool OnBack() { return false; }

    engine::Node* t = nullptr;
    engine::Component* animator = nullptr;

  protected:
    virtual void OnAwake() {}
    virtual void OnUpdate() {}
    virtual engine::Routine OnStart();
    virtual void OnBeginEnable() {}
    virtual void OnBeginDisable() {}
    virtual void OnBeginDestroy() {}
    virtual void OnShow(const PanelArgs&) {}
    virtual void OnClose() {}
    virtual void OnRegEvent() {}
    virtual void OnUnregEvent() {}

    void onCreate() override;
    void onEnable() override { OnBeginEnable(); }
    void onDisable() override { OnBeginDisable(); }
    void onDestroy() override;
    void onFrame() override { OnUpdate(); }
    void onStart() override;

  private:
    engine::Routine RunStart();
};
