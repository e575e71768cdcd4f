/*
 * Flips a switch on a click and keeps the toggles of a group exclusive. A change stores the state,
 * updates the checkmark, has the group switch the others off and runs the changed event last, so
 * its handlers see the group already settled. Toggle and group hold plain pointers to each other,
 * which each one's onDestroy unlinks.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/ui/json_fields.h"

namespace engine::ui {

void Toggle::setIsOn(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    showCheckmark();
    // The others are switched with setIsOn(false), which skips this call, so the two classes do
    // not call each other endlessly.
    if (on && group_) group_->switchedOn(this);
    if (notify) onChanged_.invoke(on);
}

void Toggle::setGroup(ToggleGroup* group) {
    if (group == group_) return;
    if (group_) group_->remove(this);
    group_ = group;
    if (group_) {
        group_->add(this);
        // A toggle that joins while on wins: one already on in the group goes off.
        if (isOn_) group_->switchedOn(this);
    }
}

void Toggle::clicked() {
    if (isOn_ && group_ && !group_->allowSwitchOff()) return;
    setIsOn(!isOn_);
}

void Toggle::showCheckmark() {
    if (checkmarkPath_.empty()) return;
    if (Node* mark = node().find(checkmarkPath_)) mark->setActive(isOn_);
}

void Toggle::onEnable() {
    if (joinParentGroup_ && !group_) {
        if (Node* parent = node().parent()) setGroup(parent->getInParent<ToggleGroup>());
    }
    showCheckmark();
}

void Toggle::onDestroy() {
    setGroup(nullptr);
}

void Toggle::configure(const nlohmann::json& data) {
    Pressable::configure(data);
    fields::read(data, "isOn", isOn_);
    fields::read(data, "group", joinParentGroup_);
    fields::read(data, "checkmark", checkmarkPath_);
}

Toggle* ToggleGroup::activeToggle() const {
    for (Toggle* t : toggles_) {
        if (t->isOn()) return t;
    }
    return nullptr;
}

void ToggleGroup::add(Toggle* toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end()) {
        toggles_.push_back(toggle);
    }
}

void ToggleGroup::remove(Toggle* toggle) {
    std::erase(toggles_, toggle);
}

void ToggleGroup::switchedOn(Toggle* toggle) {
    // A copy: a changed handler may move toggles between groups.
    auto others = toggles_;
    for (Toggle* t : others) {
        if (t != toggle) t->setIsOn(false);
    }
}

void ToggleGroup::onDestroy() {
    // Cleared directly, because setGroup(nullptr) would call back into remove() for each toggle.
    for (Toggle* t : std::vector(toggles_)) t->group_ = nullptr;
    toggles_.clear();
}

void ToggleGroup::configure(const nlohmann::json& data) {
    fields::read(data, "allowSwitchOff", allowSwitchOff_);
}

}  // namespace engine::ui
