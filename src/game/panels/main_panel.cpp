/*
 * Runs the home screen and, from its start routine, the start-up of the whole game. OnAwake finds
 * the labels, dots and buttons; OnStart then creates the lasting services once, loads the player's
 * state into PlayerSystem's shared fields and draws the screen from them. Later changes arrive
 * through PlayerSystem's events, while OnUpdate pulses the play button and watches the free spin's
 * waiting time. The order inside OnStart matters, as later steps use the services, tables and
 * values that earlier ones set up.
 */
#include "game/panels/main_panel.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/platform/clock.h"
#include "engine/platform/random.h"
#include "engine/ui/text.h"
#include "game/config/conf.h"
#include "game/config/global_config.h"
#include "game/config/global_params.h"
#include "game/core/background.h"
#include "game/core/game_host.h"
#include "game/core/player_system.h"
#include "game/level/result_texts.h"
#include "game/panels/tip_panel.h"
#include "game/pool/boom_effect_factory.h"
#include "game/pool/level_item_factory.h"
#include "game/services/audio_manager.h"
#include "game/services/global.h"
#include "game/services/sdk_manager.h"
#include "game/ui/back_key.h"
#include "game/ui/button_effect.h"
#include "game/ui/scene_transition_panel.h"
#include "game/ui/ui_manager.h"

using ServerBase::Config::Conf;

MainPanel* MainPanel::Instance = nullptr;

namespace {

void setVisible(engine::Node* node, bool visible) {
    if (node) node->setActive(visible);
}

// The labels come from lookups by path, so a layout without one of them is accepted and the call
// does nothing.
void setText(engine::ui::Text* text, const std::string& value, int fontSize) {
    if (!text) return;
    text->setText(value);
    text->setFontSize(fontSize);
}

const ServerBase::Config::Language* languageRecord(int id) {
    auto it = Conf::Language.find(id);
    return it == Conf::Language.end() ? nullptr : &it->second;
}

}  // namespace

// A key that is absent from the layout data keeps the value the field already has.
void MainPanel::configure(const nlohmann::json& data) {
    isEnglish = data.value("isEnglish", isEnglish);
    speed = data.value("speed", speed);
}

void MainPanel::OnAwake() {
    Instance = this;
    engine::Node& root = node();
    play = result_ui::TextAt(root, "PlayButton/Text");
    playOutline = result_ui::TextAt(root, "PlayButton/TextOutline");
    energy = result_ui::TextAt(root, "EnergyButton/Text");
    level = result_ui::TextAt(root, "LevelButton/Text");
    levelOutline = result_ui::TextAt(root, "LevelButton/TextOutline");
    englishLogo = root.find("EnglishLogo");
    chineseLogo = root.find("ChineseLogo");
    signRedDot = root.find("SignButton/RedDot");
    dialRedDot = root.find("DialButton/RedDot");
    storeRedDot = root.find("StoreButton/RedDot");
    // Returns the effect, or null when the path has none, so that the play button can be kept for
    // the pulse in OnUpdate. The listener holds a plain pointer to this panel.
    auto bind = [&root](const char* path, void (MainPanel::*click)(), MainPanel* self) {
        auto* effect = root.findComponent<ButtonEffect>(path);
        if (effect) effect->AddListener([self, click] { (self->*click)(); }, true);
        return effect;
    };
    bind("EnergyButton", &MainPanel::OnEnergyClick, this);
    bind("LevelButton", &MainPanel::OnLevelClick, this);
    playButton = bind("PlayButton", &MainPanel::OnPlayClick, this);
    bind("StoreButton", &MainPanel::OnStoreClick, this);
    bind("SetupButton", &MainPanel::OnSetupClick, this);
    bind("SignButton", &MainPanel::OnSignClick, this);
    bind("DialButton", &MainPanel::OnDialClick, this);
}

void MainPanel::OnRegEvent() {
    PlayerSystem::EventRefreshEnergy.Add(this, &MainPanel::PlayerSystemEventRefreshEnergy);
    PlayerSystem::EventRefreshLanguage.Add(this, &MainPanel::PlayerSystem_EventRefreshLanguage);
    PlayerSystem::EventRefreshSign.Add(this, &MainPanel::PlayerSystem_EventRefreshSign);
    PlayerSystem::EventRefreshFreeDialTime.Add(this,
                                               &MainPanel::PlayerSystem_EventRefreshFreeDialTime);
}

// Mirrors OnRegEvent entry by entry. The events belong to PlayerSystem and not to this panel, so a
// handler added there needs its removal here.
void MainPanel::OnUnregEvent() {
    PlayerSystem::EventRefreshEnergy.Remove(this, &MainPanel::PlayerSystemEventRefreshEnergy);
    PlayerSystem::EventRefreshLanguage.Remove(this, &MainPanel::PlayerSystem_EventRefreshLanguage);
    PlayerSystem::EventRefreshSign.Remove(this, &MainPanel::PlayerSystem_EventRefreshSign);
    PlayerSystem::EventRefreshFreeDialTime.Remove(
        this, &MainPanel::PlayerSystem_EventRefreshFreeDialTime);
}

void MainPanel::PlayerSystemEventRefreshEnergy(float startEnergy, float endEnergy) {
    // The label runs from the old to the new amount instead of being set at once; without a label
    // there is nothing to animate.
    if (energy) Global::GetInstance()->RunningEnergyEffect(energy, startEnergy, endEnergy, 0.2f);
}

void MainPanel::PlayerSystem_EventRefreshLanguage() {
    SetLanguage();
}

void MainPanel::PlayerSystem_EventRefreshSign() {
    setVisible(signRedDot, !PlayerSystem::GetIsReceivedToday());
}

void MainPanel::PlayerSystem_EventRefreshFreeDialTime() {
    // Just spun for free: the next frame's RefreshTime hides the dot.
    isCountdown = true;
}

void MainPanel::OnPlayClick() {
    // Without energy nothing below runs, so the current level stays as it was.
    if (PlayerSystem::Energy <= 0) {
        UIManager::ShowPanel<TipPanel>({Define::TipType::LackEnergy});
        return;
    }
    PlayerSystem::CurrentLevel = PlayerSystem::MaxLevel;
    int levels = static_cast<int>(Conf::Level.size());
    SceneTransitionPanel* transition = SceneTransitionPanel::GetInstance();
    // Holds the scene name to the last level in the table: with 100 levels and a MaxLevel of 101,
    // the test 100 < 102 is true and "100" is opened instead of "101".
    if (levels < PlayerSystem::CurrentLevel + 1) {
        transition->In(std::to_string(levels), true);
        return;
    }
    PlayerSystem::IsMainScene = false;
    AudioManager::GetInstance()->BGMStop();
    transition->In(std::to_string(PlayerSystem::MaxLevel), true);
    SDKManager::GetInstance()->SetAnalytics("n_event_start");
}

void MainPanel::OnLevelClick() {
    PlayerSystem::IsMainScene = false;
    // From home the map opens where the player has got to.
    PlayerSystem::IsShowLastSection = true;
    AudioManager::GetInstance()->BGMStop();
    SceneTransitionPanel::GetInstance()->In("LevelMenu", true);
    SDKManager::GetInstance()->SetAnalytics("n_event_map_normal");
}

// The panels behind these entries are shown by their type name, so the menu does not
// depend on their code; a template that is not shipped is reported by the registry.
void MainPanel::OnEnergyClick() {
    UIManager::ShowPanel<TipPanel>({Define::TipType::LackEnergy});
}

void MainPanel::OnStoreClick() {
    UIManager::ShowPanel("StorePanel");
}

void MainPanel::OnSetupClick() {
    UIManager::ShowPanel("SetupPanel");
}

void MainPanel::OnSignClick() {
    // false: closing it does not open the settings.
    UIManager::ShowPanel("SignPanel", {false});
}

void MainPanel::OnDialClick() {
    UIManager::ShowPanel("DialPanel", {false});
    SDKManager::GetInstance()->SetAnalytics("n_event_spin");
}

void MainPanel::OnBeginDestroy() {
    // A newer menu may already have put itself in Instance during its OnAwake; only the panel
    // still registered there clears it.
    if (Instance == this) Instance = nullptr;
}

void MainPanel::OnUpdate() {
    if (playButton && playButton->isPlayButtonScale) {
        PlayerSystem::PlayButtonTime += static_cast<float>(world().time().delta);
        // The absolute value keeps the button from shrinking below its normal size: at the default
        // speed of 0.05 the scale swings between 1 and 1.05. The running time is kept in
        // PlayerSystem, outside the panel.
        float scale = 1 + std::abs(std::sin(PlayerSystem::PlayButtonTime) * speed);
        playButton->node().setLocalScale({scale, scale, scale});
    }
    // Checked each frame only while a wait is running; RefreshTime clears the flag once the wait
    // is over.
    if (isCountdown) RefreshTime();
}

engine::Routine MainPanel::OnStart() {
    PlayerSystem::IsFirstStartGame = false;

    // Guards the work that must happen once for the running game and not for each menu. A second
    // pass would create the lasting objects again. The login streak comes after them because it
    // reports through SDKManager.
    if (PlayerSystem::IsFirstPlayGame) {
        PlayerSystem::IsFirstPlayGame = false;
        world().setTargetFrameRate(60);
        Global::InitSpritePacker();
        CreatePersistentObjects();
        PlayerSystem::IsMainScene = true;
        PlayerSystem::IsMusicOff = PlayerSystem::GetMusicOff();
        PlayerSystem::IsSoundOff = PlayerSystem::GetSoundEffectOff();
        RecordLoginStreak();
    }

    // The tables have to be ready before the parameter and the default pencil are read below.
    if (!PlayerSystem::InitJsonData) {
        PlayerSystem::InitJsonData = true;
        // The game checks the tables before its world starts (and stops on broken ones);
        // a host that did not is served here.
        if (!Conf::Loaded()) Conf::InitConfSettings(world().resources());
        PlayerSystem::FailTimesWatchVideo =
            GlobalParams::Int(GlobalParamId::FailTimesForInterstitial);
        SettleDefaultPencil();
    }

    // This value is read through a getter and is separate from the IsFirstPlayGame field tested
    // above. It is set to 1 before the starting coins are given, so a later menu start does not
    // give them again.
    if (PlayerSystem::GetIsFirstPlayGame() == 0) {
        PlayerSystem::SetIsFirstPlayGame(1);
        PlayerSystem::SetCoins(GlobalParams::Int(GlobalParamId::StartCoins));
    }

    // Read after the starting coins are written, so a first game already counts them here and in
    // the store's red dot further down.
    PlayerSystem::Coins = PlayerSystem::GetCoin();
    PlayerSystem::MaxLevel = PlayerSystem::GetMaxLevel();
    PlayerSystem::FreeHintTimes = PlayerSystem::GetFreeHitTimes();
    PlayerSystem::LastManyCoinTime = PlayerSystem::GetLastManyCoinTime();
    // The layout's flag is only the fallback; a language override from the host wins over it.
    bool english = isEnglish;
    if (auto chosen = GameHost::LanguageOverride()) english = *chosen == Define::Language::English;
    PlayerSystem::Language = english ? Define::Language::English : Define::Language::Chinese;
    PlayerSystem::LastEnergiesTime = PlayerSystem::GetLastEnergyTime();
    PlayerSystem::Energy = PlayerSystem::GetEnergy();
    if (energy) energy->setText(Global::GetEnergyText());
    PlayerSystem::IsRefreshEnergies = true;
    // RefreshTime below counts from this value, so it has to be loaded first.
    PlayerSystem::LastFreeDialTime = PlayerSystem::GetLastFreeDialTime();
    PlayerSystem::DialWatchVideoFromPencilTimes = PlayerSystem::GetDialWatchVideoFromPencilTimes();
    PlayerSystem::StoreWatchVideoFromPencilTimes =
        PlayerSystem::GetStoreWatchVideoFromPencilTimes();
    PlayerSystem::StoreWatchVideoFromDecorationTimes =
        PlayerSystem::GetStoreWatchVideoFromDecorationTimes();

    AudioManager* audio = AudioManager::GetInstance();
    audio->BGMPlay(AudioClips::Main);
    // The track is started in either case and then paused when music is off.
    if (PlayerSystem::IsMusicOff) {
        PlayerSystem::Volume = 0;
        audio->BGMPause();
    } else {
        PlayerSystem::Volume = 1;
        audio->BGMReplay();
    }

    SDKManager::GetInstance()->SetLanguage();

    // Levels count from 1, so a stored 0 is raised and saved. This happens before SetLanguage,
    // which picks the play button's text for level 1 by this number.
    if (PlayerSystem::MaxLevel == 0) {
        PlayerSystem::MaxLevel = 1;
        PlayerSystem::SetMaxLevel(1);
    }

    // The first menu has no transition to finish. Each later one is reached with the transition
    // closed, and Out opens it again.
    if (PlayerSystem::IsFisrtEnterMainScene) {
        PlayerSystem::IsFisrtEnterMainScene = false;
    } else {
        SceneTransitionPanel::GetInstance()->Out();
    }

    setVisible(signRedDot, !PlayerSystem::GetIsReceivedToday());
    RefreshStoreRedDot();

    RefreshTime();
    SetLanguage();
    setVisible(englishLogo, PlayerSystem::Language == Define::Language::English);
    setVisible(chineseLogo, PlayerSystem::Language == Define::Language::Chinese);

    SDKManager::GetInstance()->SetAnalytics("n_event_home");
    co_return;
}

// Builds the objects that outlive scene loads. OnStart uses several of them through GetInstance
// soon afterwards, so this has to run before its other steps.
void MainPanel::CreatePersistentObjects() {
    engine::World& w = world();
    auto service = [&w](const char* name) {
        engine::Node* n = w.createNode(name);
        w.keepAcrossLoads(n);
        return n;
    };
    engine::Node* background = service("Background");
    background->add<Background>();
    background->add<BackKey>();
    service("Global")->add<Global>();
    service("AudioManager")->add<AudioManager>();
    service("SDKManager")->add<SDKManager>();

    // From templates; a missing template has been reported by the loader and the
    // object is made bare so that the services behind it still exist.
    auto fromTemplate = [&w](const char* path, const char* name) {
        engine::Node* n = w.instantiate(path);
        if (!n) n = w.createNode(name);
        n->setName(name);
        w.keepAcrossLoads(n);
        return n;
    };
    fromTemplate("Prefabs/SceneTransitionPanel", "SceneTransitionPanel")
        ->add<SceneTransitionPanel>();
    engine::Node* boom = fromTemplate("Prefabs/BoomEffectObjectPool", "BoomEffectObjectPool");
    boom->setLocalPosition({0, 0, 10});
    boom->add<BoomEffectFactory>();
    engine::Node* levelItems = fromTemplate("Prefabs/LevelItemObjectPool", "LevelItemObjectPool");
    levelItems->setLocalPosition({0, 0, 10});
    levelItems->add<LevelItemFactory>();
    // LevelsScrollRectHelper moves its entries under this node when the map gives them back.
    PlayerSystem::levelItemsParent = levelItems;
}

// Compares this start with the last one in whole days. No full day leaves the streak alone, one
// day extends it and more than one starts it over at 1. A streak of 2 followed by a gap of one day
// becomes 3 and sends both "n_login_continue_3d" and "n_than_3d".
void MainPanel::RecordLoginStreak() {
    PlayerSystem::LastEnterGameTime = PlayerSystem::GetLastEnterGameTime();
    PlayerSystem::ContinuousEnterGameDays = PlayerSystem::GetContinuousEnterGameDays();
    engine::DateTime now = world().clock().nowLocal();
    int64_t days = engine::wholeDays(now - PlayerSystem::LastEnterGameTime);
    if (days > 1) {
        PlayerSystem::ContinuousEnterGameDays = 1;
    } else if (days == 1) {
        int streak = ++PlayerSystem::ContinuousEnterGameDays;
        if (streak > 1) {
            SDKManager::GetInstance()->SetAnalytics("n_login_continue_" + std::to_string(streak) +
                                                    "d");
        }
        if (streak > 2) SDKManager::GetInstance()->SetAnalytics("n_than_3d");
    }
    // Both values are written on each call, even when the streak did not change, so the next gap
    // is measured from this start.
    PlayerSystem::SetContinuousEnterGameDays(PlayerSystem::ContinuousEnterGameDays);
    PlayerSystem::SetLastEnterGameTime(now);
}

void MainPanel::SettleDefaultPencil() {
    auto pencils = GlobalConfig::GetItemListFromItemType(Define::ItemType::Pencil);
    // An id of 0 means that no pencil is in use yet; the first in the list is taken then, and an
    // existing choice is left alone.
    if (PlayerSystem::GetPencilUseId() == 0 && !pencils.empty()) {
        PlayerSystem::SetPencilUseId(pencils.front()->ID);
    }
}

void MainPanel::RefreshStoreRedDot() {
    isShowEffect = false;
    for (const auto* item : GlobalConfig::GetItemList()) {
        // Counts only pencils the player does not own, that have a price above 0 and that the
        // coins cover. With 200 coins, an unowned pencil at 200 is enough.
        if (item->itemType == Define::ItemType::Pencil && PlayerSystem::GetItem(item->ID) != 1 &&
            item->itemPrice > 0 && PlayerSystem::Coins >= item->itemPrice) {
            isShowEffect = true;
        }
    }
    if (isShowEffect) {
        // Even with something to buy, the dot appears only by chance: with a chance of 30, a draw
        // of 30 shows it and 31 does not. It is drawn anew on each call.
        int r = world().random().range(0, 100);
        setVisible(storeRedDot, GlobalParams::Int(GlobalParamId::StoreRedDotChance) >= r);
    } else {
        setVisible(storeRedDot, false);
    }
}

// The free spin is ready once the wait since the last one is over. The cast drops fractions, so
// less than a full second left counts as ready: with a 3600 second wait from 12:00:00, the dot
// already shows at 12:59:59.5.
void MainPanel::RefreshTime() {
    engine::DateTime next = PlayerSystem::LastFreeDialTime.addSeconds(
        GlobalParams::Int(GlobalParamId::FreeDialWaitSeconds));
    engine::DateTime now = world().clock().nowLocal();
    int remaining = static_cast<int>(engine::totalSeconds(next - now));
    if (now < next && remaining > 0) {
        isCountdown = true;
        setVisible(dialRedDot, false);
    } else {
        isCountdown = false;
        setVisible(dialRedDot, true);
    }
}

void MainPanel::SetLanguage() {
    // Text 10001 is for a player still at level 1, 10002 for anyone further on. A missing record
    // leaves the label as it was.
    const auto* playText = languageRecord(PlayerSystem::MaxLevel == 1 ? 10001 : 10002);
    const auto* levelText = languageRecord(10003);
    if (PlayerSystem::Language == Define::Language::English) {
        if (playText) {
            // The outline is a second label, so it must get the same words and size as the text or
            // the two no longer match.
            setText(play, playText->English, 59);
            setText(playOutline, playText->English, 59);
        }
        if (levelText) {
            setText(level, levelText->English, 38);
            setText(levelOutline, levelText->English, 38);
        }
    } else if (PlayerSystem::Language == Define::Language::Chinese) {
        // The Chinese texts have their own font sizes, 56 and 50 against 59 and 38 for the English
        // ones.
        if (playText) {
            setText(play, playText->Chinese, 56);
            setText(playOutline, playText->Chinese, 56);
        }
        if (levelText) {
            setText(level, levelText->Chinese, 50);
            setText(levelOutline, levelText->Chinese, 50);
        }
    }
}
