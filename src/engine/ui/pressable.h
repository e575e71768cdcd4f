#pragma once

#include <functional>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/ui/pointer_handler.h"

namespace engine::ui {

// What buttons and toggles share: they can be switched off for input (interactable),
// they show being held down, and they act on a click.
//
// The held-down look is a tint multiplied into the graphics on the control's own node.
// Setting any of the down/up/exit hooks replaces that look: the hooks are then the
// control's whole pressed-state handling (an animated button squashes and springs back
// in them). The up and exit hooks also run for a press that went down while the control
// was interactable and lost it before the pointer went up, so a squash always recovers.
class Pressable : public Component, public PointerHandler {
  public:
    using Hook = std::function<void()>;

    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    // Held down and the pointer over it.
    bool isPressed() const { return held_ && over_; }

    void setOnPointerDown(Hook hook) { downHook_ = std::move(hook); }
    void setOnPointerUp(Hook hook) { upHook_ = std::move(hook); }
    void setOnPointerExit(Hook hook) { exitHook_ = std::move(hook); }
    bool hasPressHooks() const { return downHook_ || upHook_ || exitHook_; }

    Color pressedTint() const { return pressedTint_; }
    void setPressedTint(Color c) { pressedTint_ = c; }
    Color disabledTint() const { return disabledTint_; }
    void setDisabledTint(Color c) { disabledTint_ = c; }
    // The tint for the graphics on this node right now.
    Color tint() const;

    bool takesPresses() const override { return true; }
    void pointerDown(const PointerEventData&) override;
    void pointerUp(const PointerEventData&) override;
    void pointerClick(const PointerEventData&) override;
    void pointerExit(const PointerEventData&) override;
    void pointerEnter(const PointerEventData&) override;

    void configure(const nlohmann::json& data) override;

  protected:
    // A click while interactable.
    virtual void clicked() = 0;
    void onDisable() override;

  private:
    bool interactable_ = true;
    bool held_ = false;
    bool over_ = false;
    Hook downHook_, upHook_, exitHook_;
    Color pressedTint_{0.78f, 0.78f, 0.78f, 1};
    Color disabledTint_{0.78f, 0.78f, 0.78f, 0.5f};
};

}  // namespace engine::ui
