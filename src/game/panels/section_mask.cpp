/*
 * Covers a section the player lacks the stars for and offers to unlock it. SetContent decides the
 * whole state: it compares the stars, works out whether the lock can be tapped, fills the level
 * cells and starts or stops the pulse. A tap opens TipPanel with the section's ID. The unlock
 * event is handled by PlayerSystem_EventUnlockSection, which may raise MaxLevel and then runs
 * SetContent again.
 */
#include "game/panels/section_mask.h"

#include <string>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/tween/builders.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/text.h"
#include "game/config/global_config.h"
#include "game/core/player_system.h"
#include "game/panels/level_item.h"
#include "game/panels/tip_panel.h"
#include "game/services/global.h"
#include "game/ui/button_effect.h"
#include "game/ui/ui_manager.h"

void SectionMask::OnAwake() {
    engine::Node& self = node();
    if (engine::Node* n = self.find("NeedStars/Text")) needStars = n->get<engine::ui::Text>();
    lock = self.find("Lock");
    if (lock) unlockButtonEffect = lock->get<ButtonEffect>();
    if (unlockButtonEffect) unlockButtonEffect->AddListener([this] { OnUnlockClick(); }, true);
}

void SectionMask::OnRegEvent() {
    PlayerSystem::EventUnlockSection.Add(this, &SectionMask::PlayerSystem_EventUnlockSection);
}

void SectionMask::OnUnregEvent() {
    PlayerSystem::EventUnlockSection.Remove(this, &SectionMask::PlayerSystem_EventUnlockSection);
    animator_.kill();
}

bool SectionMask::Covering() const {
    return node().activeSelf();
}

bool SectionMask::LockAnimating() const {
    return animator_.isActive();
}

void SectionMask::SetContent(const ServerBase::Config::Section& s, std::vector<LevelItem*> list) {
    section = s;
    currentLevelList = std::move(list);
    int own = Global::GetOwnStars();
    bool cover = own < section.unlock && !PlayerSystem::GetSectionUnlock(section.ID);
    node().setActive(cover);
    if (cover && needStars) {
        needStars->setText("<color=#FF0000>" + std::to_string(own) + "</color><color=#FFFFFF>/" +
                           std::to_string(section.unlock) + "</color>");
    }

    // If the section's first listed level is 21, the lock can be tapped only while MaxLevel is 20
    // and level 20 has at least one star.
    auto levels = GlobalConfig::GetLevelListFromSectionId(section.ID);
    // Only right after the previous section's last level: the one before this section.
    unlock = !levels.empty() && PlayerSystem::MaxLevel + 1 == levels.front()->ID &&
             PlayerSystem::GetStar(PlayerSystem::MaxLevel) > 0;

    // Stops at the end of the shorter list, so cells without a level keep their former content.
    for (size_t k = 0; k < currentLevelList.size() && k < levels.size(); ++k) {
        if (currentLevelList[k]) currentLevelList[k]->SetContent(section, *levels[k]);
    }

    if (unlockButtonEffect) unlockButtonEffect->setInteractable(unlock);
    SetAnimating(unlock);
}

void SectionMask::SetAnimating(bool on) {
    if (!lock) return;
    if (!on) {
        animator_.kill();
        // A pulse can be cut short at a size between 1 and 1.15, so the lock is put back to its
        // plain pose.
        lock->setLocalRotation(0);
        lock->setLocalScale({1, 1, 1});
        return;
    }
    // SetContent may run again while the lock pulses; a second tween would compete for the same
    // scale.
    if (animator_.isActive()) return;
    auto* tweens = world().findSystem<engine::tween::TweenSystem>();
    if (!tweens) return;
    // A slow pulse: the lock asks to be tapped.
    animator_ = tweens->play(engine::tween::scale(*lock, 1.15f, 0.5,
                                                  {.ease = engine::tween::Ease::InOutSine,
                                                   .loops = -1,
                                                   .loopMode = engine::tween::LoopMode::Yoyo}));
}

void SectionMask::OnUnlockClick() {
    if (!unlock) return;
    UIManager::ShowPanel<TipPanel>({Define::TipType::UnlockSection, section.ID});
}

void SectionMask::PlayerSystem_EventUnlockSection(int sectionId) {
    if (sectionId != section.ID) return;
    auto levels = GlobalConfig::GetLevelListFromSectionId(section.ID);
    // Opens the section's first level, for example by moving MaxLevel from 20 to 21. SetContent
    // below then compares 22 with 21, so unlock turns false and the pulse stops.
    if (!levels.empty() && PlayerSystem::MaxLevel + 1 == levels.front()->ID) {
        PlayerSystem::MaxLevel += 1;
        PlayerSystem::SetMaxLevel(PlayerSystem::MaxLevel);
    }
    SetContent(section, currentLevelList);
}
