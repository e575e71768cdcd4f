/*
 * Keeps two flags, held and over, that the pointer calls switch and tint() reads. A down sets
 * both, exit and enter change only over while the press lasts, and an up or a disable clears both.
 */
#include "engine/ui/pressable.h"

#include "engine/ui/json_fields.h"

namespace engine::ui {

// Disabled wins over pressed, so a control switched off in mid-press changes look at once.
Color Pressable::tint() const {
    if (!interactable_) return disabledTint_;
    if (isPressed() && !hasPressHooks()) return pressedTint_;
    return Color::white();
}

void Pressable::pointerDown(const PointerEventData&) {
    if (!interactable_) return;
    held_ = true;
    over_ = true;
    if (downHook_) downHook_();
}

void Pressable::pointerUp(const PointerEventData&) {
    if (!held_) return;
    held_ = false;
    over_ = false;
    if (upHook_) upHook_();
}

void Pressable::pointerClick(const PointerEventData&) {
    if (interactable_) clicked();
}

void Pressable::pointerExit(const PointerEventData&) {
    // Repeated exits run the hook once, until an enter sets over_ again.
    if (!held_ || !over_) return;
    over_ = false;
    if (exitHook_) exitHook_();
}

void Pressable::pointerEnter(const PointerEventData&) {
    if (held_) over_ = true;
}

void Pressable::onDisable() {
    held_ = false;
    over_ = false;
}

void Pressable::configure(const nlohmann::json& data) {
    fields::read(data, "interactable", interactable_);
    fields::read(data, "pressedTint", pressedTint_);
    fields::read(data, "disabledTint", disabledTint_);
}

}  // namespace engine::ui
