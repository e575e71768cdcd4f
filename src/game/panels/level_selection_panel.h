#pragma once

#include <vector>

#include "engine/core/routine.h"
#include "game/config/records.h"
#include "game/ui/ui_panel_behaviour.h"

namespace engine::ui {
class RectLayout;
class ScrollView;
class Text;
}  // namespace engine::ui
class SectionItem;
class SectionSelectionScrollRectHelper;
class LevelsScrollRectHelper;

// The level map: a strip of section icons above pages of level entries, the two scrolling
// together; the stars owned and within reach, the energy, and the way back home.
class LevelSelectionPanel : public UIPanelBehaviour {
  public:
    static constexpr const char* TypeName = "LevelSelectionPanel";
    static constexpr float SectionSpacing = 155;

    void PlayerSystem_EventUnlockSection(int sectionId);
    void PlayerSystem_EventRefreshEnergy(float startEnergy, float endEnergy);
    void PlayerSystem_EventRefreshLevels(int index);
    void OnSectionEndDrag(int index);
    void OnLevelsEndDrag(int index);
    void OnBackClick();
    void OnEnergyClick();
    // The section the map opens at: that of the highest open level after the menu's
    // levels button, of the level just left otherwise.
    static int StartPage(const std::vector<const ServerBase::Config::Section*>& sections);

    engine::ui::RectLayout* sectionScrollRectRectTransform = nullptr;
    engine::ui::ScrollView* sectionScrollRect = nullptr;
    engine::Node* sectionContent = nullptr;
    engine::ui::RectLayout* levelsScrollRectRectTransform = nullptr;
    engine::ui::ScrollView* levelsScrollRect = nullptr;
    engine::ui::Text* star = nullptr;
    engine::ui::Text* energy = nullptr;
    std::vector<ServerBase::Config::Section> sections;
    std::vector<SectionItem*> sectionItems;
    SectionSelectionScrollRectHelper* sectionHelper = nullptr;
    LevelsScrollRectHelper* levelsHelper = nullptr;

  protected:
    bool OnBack() override {
        OnBackClick();
        return true;
    }
    void OnAwake() override;
    void OnRegEvent() override;
    void OnUnregEvent() override;
    engine::Routine OnStart() override;
    void OnBeginDestroy() override;
};
