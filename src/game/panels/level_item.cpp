/*
 * Fills and runs one entry of the level map. Init places a pooled entry and clears its restore
 * mark, SetContent draws a given level on it, and OnLevelClick starts that level if the player has
 * energy. A start writes the current level first, then asks for the scene transition, and puts the
 * old values back if that is refused. Once it is accepted, a delayed call tells PlayerSystem to
 * have the entries restored.
 */
#include "game/panels/level_item.h"

#include <utility>

#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/config/conf.h"
#include "game/config/records.h"
#include "game/core/player_system.h"
#include "game/panels/tip_panel.h"
#include "game/services/global.h"
#include "game/ui/button_effect.h"
#include "game/ui/scene_transition_panel.h"
#include "game/ui/ui_manager.h"

namespace {
constexpr const char* kAtlas = "LevelSelection";
constexpr int kHardText = 10020;

void setVisible(engine::Node* n, bool on) {
    if (n) n->setActive(on);
}
}  // namespace

void LevelItem::OnAwake() {
    engine::Node& self = node();
    auto child = [&self](const char* path) { return self.find(path); };
    if (engine::Node* n = child("Image")) image = n->get<engine::ui::Image>();
    if (engine::Node* n = child("Hard")) hard = n->get<engine::ui::Text>();
    if (engine::Node* n = child("Stars")) stars = n->get<engine::ui::Image>();
    if (engine::Node* n = child("Level")) level = n->get<engine::ui::Text>();
    lockGo = child("Lock");
    levelButton = self.get<ButtonEffect>();
    if (levelButton) levelButton->AddListener([this] { OnLevelClick(); }, true);
}

void LevelItem::Init(std::string name, engine::Node* parent, engine::Vec3 localPosition) {
    engine::Node& self = node();
    self.setName(std::move(name));
    // Placement is set outright below, so the entry keeps its own local rotation instead of
    // taking on the parent's.
    self.setParent(parent, false);
    self.setLocalScale({1, 1, 1});
    self.setLocalPosition(localPosition);
    // Cleared for each new use: an entry still marked from its last round would look finished to
    // the pool and could be taken back while it is on the map.
    restore = false;
}

bool LevelItem::IsLocked() const {
    // MaxLevel itself is open: with MaxLevel at 12, level 12 can be played and level 13 is locked.
    return levelId > PlayerSystem::MaxLevel;
}

void LevelItem::SetContent(const ServerBase::Config::Section&,
                           const ServerBase::Config::Level& record) {
    levelId = record.ID;
    if (level) level->setText(std::to_string(levelId));

    int s = PlayerSystem::GetStar(levelId);
    if (stars) {
        // Switched both ways because a reused entry may still show the last level's stars. Zero
        // hides the picture, and 3 or more share the top one.
        setVisible(&stars->node(), s > 0);
        if (s > 0)
            Global::SetSprite(stars, kAtlas,
                              s >= 3   ? "3Stars"
                              : s == 2 ? "2Stars"
                                       : "1Star",
                              false);
    }

    bool locked = IsLocked();
    // OnLevelClick does not look at the lock itself, so this switch is what keeps a locked level
    // from being started by a tap.
    if (levelButton) levelButton->setInteractable(!locked);
    setVisible(lockGo, locked);

    switch (record.levelType) {
        case 3: {
            Global::SetSprite(image, kAtlas, "Hard", false);
            if (hard) {
                setVisible(&hard->node(), true);
                auto it = ServerBase::Config::Conf::Language.find(kHardText);
                if (it != ServerBase::Config::Conf::Language.end()) {
                    // With a language other than these two the label keeps its present text.
                    if (PlayerSystem::Language == Define::Language::Chinese) {
                        hard->setText(it->second.Chinese);
                    } else if (PlayerSystem::Language == Define::Language::English) {
                        hard->setText(it->second.English);
                    }
                }
            }
            break;
        }
        case 2:
            Global::SetSprite(image, kAtlas, "BigSugar", false);
            if (hard) setVisible(&hard->node(), false);
            break;
        case 1:
            Global::SetSprite(image, kAtlas, "Normal", false);
            if (hard) setVisible(&hard->node(), false);
            break;
        default:
            break;
    }
}

void LevelItem::OnLevelClick() {
    if (PlayerSystem::Energy <= 0) {
        UIManager::ShowPanel<TipPanel>({Define::TipType::LackEnergy});
        return;
    }
    // Kept so that a refused transition can undo both writes below; FailTimes starts again from 0
    // for the newly chosen level.
    int previousLevel = PlayerSystem::CurrentLevel;
    int previousFails = PlayerSystem::FailTimes;
    PlayerSystem::CurrentLevel = levelId;
    PlayerSystem::FailTimes = 0;
    if (!SceneTransitionPanel::GetInstance()->In(std::to_string(levelId), true)) {
        // Nothing was covered and the map stays: its entries must stay with it.
        PlayerSystem::CurrentLevel = previousLevel;
        PlayerSystem::FailTimes = previousFails;
        return;
    }
    callAfterUnscaled(RestoreDelay, [this] { RestoreLevelItems(); });
}

void LevelItem::RestoreLevelItems() {
    PlayerSystem::OnRestoreLevelItems();
}
