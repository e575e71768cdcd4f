#pragma once

#include <string>

#include "engine/core/node.h"
#include "engine/ui/event.h"
#include "engine/ui/pressable.h"

namespace engine::ui {

class ToggleGroup;

// An on/off switch flipped by a click. In a group, switching one on switches the others
// off. A checkmark child, when named, is shown while the toggle is on.
class Toggle : public Pressable {
  public:
    bool isOn() const { return isOn_; }
    // `notify` false changes the state without running the changed event (setting up
    // a panel from saved state).
    void setIsOn(bool on, bool notify = true);
    Event<bool>& onChanged() { return onChanged_; }

    ToggleGroup* group() const { return group_; }
    // Joins (or with nullptr leaves) a group.
    void setGroup(ToggleGroup* group);

    void configure(const nlohmann::json& data) override;

  protected:
    void clicked() override;
    void onEnable() override;
    void onDestroy() override;

  private:
    friend class ToggleGroup;
    void showCheckmark();

    bool isOn_ = false;
    Event<bool> onChanged_;
    ToggleGroup* group_ = nullptr;
    bool joinParentGroup_ = false;
    std::string checkmarkPath_;
};

// Keeps at most one of its toggles on. Unless switching off is allowed, clicking the
// toggle that is on leaves it on.
class ToggleGroup : public Component {
  public:
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void setAllowSwitchOff(bool allow) { allowSwitchOff_ = allow; }
    // The toggle that is on, or nullptr.
    Toggle* activeToggle() const;
    const std::vector<Toggle*>& toggles() const { return toggles_; }

    void configure(const nlohmann::json& data) override;

  protected:
    void onDestroy() override;

  private:
    friend class Toggle;
    void add(Toggle* toggle);
    void remove(Toggle* toggle);
    void switchedOn(Toggle* toggle);

    bool allowSwitchOff_ = false;
    std::vector<Toggle*> toggles_;
};

}  // namespace engine::ui
