#pragma once

#include "game/config/records.h"
#include "game/ui/ui_panel_behaviour.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

// A section's icon on the level map's strip: its badge, its level range, the stars it
// still needs while locked, and a mark once every star of it is won. Tapping it turns
// the map to that section.
class SectionItem : public UIPanelBehaviour {
  public:
    static constexpr const char* TemplatePath = "Prefabs/SectionItem";

    void SetContent(const ServerBase::Config::Section& section, int index);
    void OnSectionClick();
    // Locked by stars: fewer owned than it asks and not unlocked by other means.
    static bool IsLockedByStars(const ServerBase::Config::Section& section);

    engine::ui::Image* icon = nullptr;
    engine::Node* mask = nullptr;
    engine::Node* fullStars = nullptr;
    engine::Node* needStars = nullptr;
    engine::ui::Text* needStarsText = nullptr;
    engine::ui::Text* levels = nullptr;
    int sectionIndex = 0;
    ServerBase::Config::Section section;

  protected:
    void OnAwake() override;
};
