#pragma once

#include <vector>

#include "engine/tween/handle.h"
#include "game/config/records.h"
#include "game/ui/ui_panel_behaviour.h"

namespace engine::ui {
class Text;
}
class ButtonEffect;
class LevelItem;

// The cover over the page of a section locked by stars: the stars owned against those
// needed, and a lock that starts to beckon (and can be tapped to unlock the section with a
// video) once the last level before the section has been passed.
class SectionMask : public UIPanelBehaviour {
  public:
    static constexpr const char* TemplatePath = "Prefabs/SectionMask";

    void SetContent(const ServerBase::Config::Section& section, std::vector<LevelItem*> list);
    void PlayerSystem_EventUnlockSection(int sectionId);
    void OnUnlockClick();
    // The lock beckons (its attention animation runs).
    bool LockAnimating() const;
    // Whether the cover shows.
    bool Covering() const;

    engine::ui::Text* needStars = nullptr;
    engine::Node* lock = nullptr;
    ButtonEffect* unlockButtonEffect = nullptr;
    bool unlock = false;
    ServerBase::Config::Section section;
    std::vector<LevelItem*> currentLevelList;

  protected:
    void OnAwake() override;
    void OnRegEvent() override;
    void OnUnregEvent() override;

  private:
    void SetAnimating(bool on);

    engine::tween::TweenHandle animator_;
};
