/*
 * Draws one section as an icon and turns a tap on it into a change of section. OnAwake looks up
 * the child nodes, and SetContent then fills those it found from the section record, the player's
 * stars and the level list. The index given to SetContent is what a later tap compares with
 * PlayerSystem::SectionIndex and passes on.
 */
#include "game/panels/section_item.h"

#include <string>

#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/config/global_config.h"
#include "game/core/player_system.h"
#include "game/services/global.h"
#include "game/ui/button_effect.h"

void SectionItem::OnAwake() {
    engine::Node& self = node();
    if (engine::Node* n = self.find("Icon")) icon = n->get<engine::ui::Image>();
    mask = self.find("Mask");
    fullStars = self.find("FullStars");
    needStars = self.find("NeedStars");
    if (engine::Node* n = self.find("NeedStars/Text")) needStarsText = n->get<engine::ui::Text>();
    if (engine::Node* n = self.find("Levels")) levels = n->get<engine::ui::Text>();
    // A plain button: a tap turns the map at once.
    if (auto* button = self.get<ButtonEffect>())
        button->AddListener([this] { OnSectionClick(); }, false);
}

bool SectionItem::IsLockedByStars(const ServerBase::Config::Section& s) {
    // A count equal to the price is enough: with unlock at 30, 29 stars leave the section locked
    // and 30 do not.
    return Global::GetOwnStars() < s.unlock && !PlayerSystem::GetSectionUnlock(s.ID);
}

void SectionItem::SetContent(const ServerBase::Config::Section& s, int index) {
    section = s;
    sectionIndex = index;
    if (icon) Global::SetSprite(icon, "LevelSelection", section.icon, true);
    if (mask) mask->setActive(false);
    bool locked = IsLockedByStars(section);
    if (icon) icon->setColor(locked ? engine::Color{1, 1, 1, 0.6f} : engine::Color{1, 1, 1, 1});
    if (needStars) needStars->setActive(locked);
    if (locked && needStarsText) needStarsText->setText(std::to_string(section.unlock));
    if (fullStars) {
        // A section with no levels yet has no stars to complete.
        int full = Global::GetFullStarsFromSection(section.ID);
        fullStars->setActive(full > 0 && Global::GetOwnStarsFromSection(section.ID) >= full);
    }
    if (levels) {
        // The range comes from the first and last listed IDs: levels 21 to 40 give "21-40", and a
        // single level 21 gives "21-21".
        auto list = GlobalConfig::GetLevelListFromSectionId(section.ID);
        // A section whose levels are still to come has no range to show.
        levels->setText(list.empty() ? std::string()
                                     : std::to_string(list.front()->ID) + "-" +
                                           std::to_string(list.back()->ID));
    }
}

void SectionItem::OnSectionClick() {
    if (sectionIndex == PlayerSystem::SectionIndex) return;
    // SectionIndex is assigned before the notifications because the icon strip's
    // EventChangeSection handler reads it to choose which icon to enlarge.
    PlayerSystem::SectionIndex = sectionIndex;
    PlayerSystem::OnChangeSection(sectionIndex);
    PlayerSystem::OnSelectLevels(sectionIndex);
}
