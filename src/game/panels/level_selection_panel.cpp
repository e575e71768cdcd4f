/*
 * Builds and runs the level map: a strip of sections and a second scroll view with pages of
 * levels. OnAwake finds the nodes; OnStart fills the strip and gives both scroll helpers the same
 * start page and a callback. When a drag ends, the callback stores the index in
 * PlayerSystem::SectionIndex and reports it through PlayerSystem, with OnSelectLevels for the
 * strip and OnChangeSection for the pages, so neither view calls the other directly. An index
 * means the same section in sections, sectionItems and both helpers, so their order must agree.
 */
#include "game/panels/level_selection_panel.h"

#include <string>

#include "engine/core/world.h"
#include "engine/platform/random.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "game/config/conf.h"
#include "game/config/global_config.h"
#include "game/config/global_params.h"
#include "game/core/player_system.h"
#include "game/level/result_texts.h"
#include "game/panels/levels_scroll_rect_helper.h"
#include "game/panels/section_item.h"
#include "game/panels/section_selection_scroll_rect_helper.h"
#include "game/panels/tip_panel.h"
#include "game/services/audio_clips.h"
#include "game/services/audio_manager.h"
#include "game/services/global.h"
#include "game/services/reward_video.h"
#include "game/services/sdk_manager.h"
#include "game/ui/button_effect.h"
#include "game/ui/scene_transition_panel.h"
#include "game/ui/ui_manager.h"

using ServerBase::Config::Section;

void LevelSelectionPanel::OnAwake() {
    engine::Node& root = node();
    if (engine::Node* n = root.find("Mask/ScrollRect")) {
        sectionScrollRectRectTransform = n->get<engine::ui::RectLayout>();
        sectionScrollRect = n->get<engine::ui::ScrollView>();
        sectionContent = n->find("Content");
    }
    if (engine::Node* n = root.find("LevelsScrollRect")) {
        levelsScrollRectRectTransform = n->get<engine::ui::RectLayout>();
        levelsScrollRect = n->get<engine::ui::ScrollView>();
    }
    star = result_ui::TextAt(root, "AllStars/Text");
    energy = result_ui::TextAt(root, "EnergyButton/Text");
    // Both views start without any give at their ends. OnStart later loosens the section strip to
    // 0.1, while the level pages stay at 0.
    if (sectionScrollRect) sectionScrollRect->setElasticity(0);
    if (levelsScrollRect) levelsScrollRect->setElasticity(0);
    auto bind = [&root](const char* path, std::function<void()> action) {
        auto* effect = root.findComponent<ButtonEffect>(path);
        if (effect) effect->AddListener(std::move(action), true);
    };
    bind("BackButton", [this] { OnBackClick(); });
    bind("EnergyButton", [this] { OnEnergyClick(); });
}

void LevelSelectionPanel::OnRegEvent() {
    PlayerSystem::EventUnlockSection.Add(this,
                                         &LevelSelectionPanel::PlayerSystem_EventUnlockSection);
    PlayerSystem::EventRefreshEnergy.Add(this,
                                         &LevelSelectionPanel::PlayerSystem_EventRefreshEnergy);
    PlayerSystem::EventRefreshLevels.Add(this,
                                         &LevelSelectionPanel::PlayerSystem_EventRefreshLevels);
}

void LevelSelectionPanel::OnUnregEvent() {
    PlayerSystem::EventUnlockSection.Remove(this,
                                            &LevelSelectionPanel::PlayerSystem_EventUnlockSection);
    PlayerSystem::EventRefreshEnergy.Remove(this,
                                            &LevelSelectionPanel::PlayerSystem_EventRefreshEnergy);
    PlayerSystem::EventRefreshLevels.Remove(this,
                                            &LevelSelectionPanel::PlayerSystem_EventRefreshLevels);
}

// Returns the position of the level's section in the list, not the section's ID: for a level whose
// fromSection is 3 and a list with IDs 1, 2, 3 the result is 2. A level missing from the table, or
// a section missing from the list, opens the first page.
int LevelSelectionPanel::StartPage(const std::vector<const Section*>& list) {
    // IsShowLastSection opens the map at the highest unlocked level instead of the current one.
    int levelId =
        PlayerSystem::IsShowLastSection ? PlayerSystem::MaxLevel : PlayerSystem::CurrentLevel;
    auto it = ServerBase::Config::Conf::Level.find(levelId);
    if (it == ServerBase::Config::Conf::Level.end()) return 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->ID == it->second.fromSection) return static_cast<int>(i);
    }
    return 0;
}

engine::Routine LevelSelectionPanel::OnStart() {
    SceneTransitionPanel::GetInstance()->Out();
    AudioManager* audio = AudioManager::GetInstance();
    // Compared first so that this track is not started over when it is already the current one.
    if (audio->GetBGMName() != AudioClips::Level) audio->BGMPlay(AudioClips::Level);
    PlayerSystem::IsBattleScene = false;

    if (energy) energy->setText(Global::GetEnergyText());
    if (star) {
        star->setText(std::to_string(Global::GetOwnStars()) + "/" +
                      std::to_string(Global::GetUnlockFullStars()));
    }

    auto list = GlobalConfig::GetSectionList();
    sections.clear();
    for (const Section* s : list) sections.push_back(*s);
    int n = static_cast<int>(sections.size());
    if (sectionContent) {
        if (auto* layout = sectionContent->get<engine::ui::RectLayout>()) {
            layout->setSizeDelta({static_cast<float>(n) * SectionSpacing, layout->sizeDelta().y});
        }
        for (int i = 0; i < n; ++i) {
            engine::Node* entry = world().instantiate(SectionItem::TemplatePath, sectionContent);
            // Stops rather than skips, so sectionItems stays a gapless front part of sections and
            // equal indexes still mean the same section.
            if (!entry) break;  // the loader named the template
            entry->setLocalScale({1, 1, 1});
            entry->setName(std::to_string(sections[static_cast<size_t>(i)].ID));
            // Centres the row around zero: four sections land at -1.5, -0.5, 0.5 and 1.5 times
            // SectionSpacing, which matches the content width of four spacings set above.
            entry->setLocalPosition(
                {(static_cast<float>(i) - static_cast<float>(n - 1) / 2) * SectionSpacing, 0, 0});
            auto* item = entry->get<SectionItem>();
            if (!item) item = entry->add<SectionItem>();
            item->SetContent(sections[static_cast<size_t>(i)], i);
            sectionItems.push_back(item);
        }
    }

    int startPage = StartPage(list);
    if (sectionScrollRect) {
        engine::Node& strip = sectionScrollRect->node();
        sectionHelper = strip.get<SectionSelectionScrollRectHelper>();
        if (!sectionHelper) sectionHelper = strip.add<SectionSelectionScrollRectHelper>();
        sectionHelper->InitListPageValue(sectionItems, startPage,
                                         [this](int index) { OnSectionEndDrag(index); });
    }
    if (levelsScrollRect) {
        engine::Node& pagesNode = levelsScrollRect->node();
        levelsHelper = pagesNode.get<LevelsScrollRectHelper>();
        if (!levelsHelper) levelsHelper = pagesNode.add<LevelsScrollRectHelper>();
        levelsHelper->InitListPageValue(startPage, [this](int index) { OnLevelsEndDrag(index); });
    }

    // The setup above runs without a pause; the strip then spends one frame at its start page
    // before its ends may give.
    co_await engine::Wait::frames(1);
    if (sectionScrollRect) sectionScrollRect->setElasticity(0.1f);
}

void LevelSelectionPanel::OnBeginDestroy() {
    // Nothing to let go of: the map loads no resource of its own, and the pictures it shows
    // stay in the engine's caches for the next visit.
}

void LevelSelectionPanel::PlayerSystem_EventUnlockSection(int sectionId) {
    // Both sizes are checked because sectionItems is shorter than sections when an entry could not
    // be created.
    for (size_t i = 0; i < sections.size() && i < sectionItems.size(); ++i) {
        if (sections[i].ID == sectionId)
            sectionItems[i]->SetContent(sections[i], static_cast<int>(i));
    }
}

void LevelSelectionPanel::PlayerSystem_EventRefreshEnergy(float startEnergy, float endEnergy) {
    if (energy) Global::GetInstance()->RunningEnergyEffect(energy, startEnergy, endEnergy, 0.2f);
}

void LevelSelectionPanel::PlayerSystem_EventRefreshLevels(int index) {
    if (index < 0 || index >= static_cast<int>(sections.size())) return;
    // A section whose levels are still being made: say so rather than show an empty page.
    if (GlobalConfig::GetLevelListFromSectionId(sections[static_cast<size_t>(index)].ID).empty()) {
        UIManager::ShowPanel<TipPanel>({Define::TipType::ComingSoon});
    }
}

void LevelSelectionPanel::OnSectionEndDrag(int index) {
    // Stored before the call, so whatever the call runs already reads the new section.
    PlayerSystem::SectionIndex = index;
    PlayerSystem::OnSelectLevels(index);
}

void LevelSelectionPanel::OnLevelsEndDrag(int index) {
    PlayerSystem::SectionIndex = index;
    PlayerSystem::OnChangeSection(index);
}

void LevelSelectionPanel::OnBackClick() {
    // A refused change leaves the map running: it keeps its entries then.
    if (!SceneTransitionPanel::GetInstance()->In("MainMenu", false)) return;
    // Done at once here, whereas a tap on a level waits for LevelItem::RestoreDelay first.
    PlayerSystem::OnRestoreLevelItems();
    AudioManager::GetInstance()->BGMStop();
    int roll = world().random().range(0, 100);
    // With a chance of 30, rolls 0 to 29 show the advert and higher ones do not; a chance of 0
    // turns it off. The callback passed below is empty because no reward hangs on this advert.
    if (roll < GlobalParams::Int(GlobalParamId::BackMainInterstitialChance)) {
        RewardVideo request;
        request.rewardName = "BackMain";
        SDKManager::GetInstance()->ShowInterstitialAd(request.ToJson(), {});
    }
}

void LevelSelectionPanel::OnEnergyClick() {
    // The same tip LevelItem shows when a level is tapped with no energy left; here it opens
    // whatever the energy is.
    UIManager::ShowPanel<TipPanel>({Define::TipType::LackEnergy});
}
