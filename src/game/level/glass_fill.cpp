/*
 * Turns water entering the trigger into fill progress, a win and finally a result panel. Count
 * takes each free particle, retags it so it is not counted twice, and calls Win when the total
 * equals the level's goal. Win shows no panel itself: it arms the timer in onFrame, which waits
 * for the water to settle and then schedules ShowSettlement. That step opens further levels first,
 * may request an interstitial, and then hands over to a panel chosen by the stars earned.
 */
#include "game/level/glass_fill.h"

#include <algorithm>
#include <string>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "engine/render/particle_burst.h"
#include "game/config/conf.h"
#include "game/config/global_config.h"
#include "game/config/global_params.h"
#include "game/core/player_system.h"
#include "game/level/result_texts.h"
#include "game/level/settlement_panel.h"
#include "game/level/supplement_stars_panel.h"
#include "game/services/audio_manager.h"
#include "game/services/reward_video.h"
#include "game/services/sdk_manager.h"
#include "game/ui/ui_manager.h"

void GlassFill::onStart() {
    auto it = ServerBase::Config::Conf::Level.find(PlayerSystem::CurrentLevel);
    level = it == ServerBase::Config::Conf::Level.end() ? nullptr : &it->second;
    if (!level) {
        world().log().warning("GlassFill: no level record for level " +
                              std::to_string(PlayerSystem::CurrentLevel) +
                              "; the glass never fills");
    }
}

// Without a level record the goal is 0, which Count cannot match because it compares after adding
// a particle.
int GlassFill::goal() const {
    return level ? level->levelGoal : 0;
}

void GlassFill::onFrame() {
    float dt = static_cast<float>(world().time().delta);
    time += dt;
    if (!isCanShowSettlement) return;
    // Count puts this back to 0 for every counted particle, so late drops postpone the result. If
    // a drop lands 0.4 s after the winning one, the wait starts over and the result comes about 2
    // s after that drop (0.5 + 1.5).
    showSettlementTime += dt;
    if (showSettlementTime > kSettleTime && !isShowSettlement) {
        // Set before the delay begins, so later frames cannot schedule a second result. Drops
        // counted from here on no longer postpone it.
        isShowSettlement = true;
        callAfter(kSettlementDelay, [this] { ShowSettlement(); });
    }
}

void GlassFill::onTriggerBegin(engine::physics::Collider& other) {
    Count(other.node());
}

void GlassFill::Count(engine::Node& particle) {
    if (particle.tag() != "DynamicParticle") return;
    if (triggerCount == 0) PlayerSystem::OnRefreshGlassLook(Define::LookType::Surprise);
    // Limits sound and vibration to one per gap. Of particles arriving 0.04 s apart, every third
    // gets through (0.12 > 0.1), and the clip number climbs from 1 to kFillSounds and stays there.
    if (time > kFillSoundGap) {
        index = std::min(index + 1, kFillSounds);
        time = 0;
        AudioManager::GetInstance()->SoundPlay(AudioClips::Fill(index));
        if (SDKManager* sdk = SDKManager::Instance; sdk && sdk->vibrateAvailable()) {
            sdk->Vibrate(20);
        }
    }
    // Slowed, so the counted water settles in the glass instead of splashing out.
    particle.setTag("InGlassWater");
    if (auto* body = particle.get<engine::physics::Body>()) body->setVelocity(body->velocity() / 4);

    triggerCount += 1;
    int target = goal();
    PlayerSystem::OnRefreshFillAmount(
        target > 0 ? static_cast<float>(triggerCount) / static_cast<float>(target) : 0.0f);
    PlayerSystem::OnReloadScene();
    PlayerSystem::OnRefreshTime();
    showSettlementTime = 0;
    // Equality, not >=, keeps Win to a single run: with a goal of 50 the 50th particle wins, while
    // the 51st just reports a fill of 1.02.
    if (triggerCount == target) Win();
}

void GlassFill::Win() {
    PlayerSystem::OnRefreshGlassLook(Define::LookType::Happy);
    AudioManager* audio = AudioManager::GetInstance();
    audio->SoundPlay(AudioClips::Win);
    audio->SoundPlay(AudioClips::Boom);
    audio->SoundStop(AudioClips::Pencil);
    PlayerSystem::IsPassCurrentLevel = true;
    isCanShowSettlement = true;
    PlayerSystem::IsShowDoubleInkTip = false;
    PlayerSystem::ShowTipFailTimes = 0;
    if (engine::Node* camera = world().findWithTag("MainCamera")) {
        for (engine::Node* child : camera->children()) {
            if (auto* burst = child->get<engine::render::ParticleBurst>()) burst->play();
        }
    }
}

void GlassFill::ShowSettlement() {
    world().log().info("Level " + std::to_string(PlayerSystem::CurrentLevel) +
                       " passed: showing the result");
    settlementShown = true;
    SetMaxLevel();
    if (PlayerSystem::CurrentLevel > GlobalParams::Int(GlobalParamId::LevelsWithoutInterstitial)) {
        PlayerSystem::PassLevelTimes += 1;
        // With a setting of 3, two passes go by without an advert; the third requests one and the
        // count restarts at 0. The request reads the count, so it is built before the reset.
        if (PlayerSystem::PassLevelTimes >=
            GlobalParams::Int(GlobalParamId::LevelsBetweenInterstitials)) {
            RewardVideo request;
            request.rewardName = "PassLevel";
            request.rewardNum = PlayerSystem::PassLevelTimes;
            SDKManager::GetInstance()->ShowInterstitialAd(
                request.ToJson(), &GlassFill::OnWatchInterstitialAdFinished);
            PlayerSystem::PassLevelTimes = 0;
        }
    }
    // Runs straight after the request; the panel does not wait for the advert's callback.
    OnWatchVideoFinished();
}

int GlassFill::WonLevel() const {
    return result_ui::ActiveSceneLevel(world());
}

void GlassFill::SetMaxLevel() {
    using ServerBase::Config::Conf;
    if (Conf::Level.empty()) return;
    int won = WonLevel();
    int max = PlayerSystem::GetMaxLevel();
    int lastId = Conf::Level.rbegin()->first;
    int next = won + 1;
    // With a last id of 50, winning 48 can go on to open 49, while winning 49 stops here.
    if (next >= lastId) return;
    if (!PlayerSystem::CheckStarEnough().first) return;
    if (next >= max) {
        PlayerSystem::MaxLevel = next;
        PlayerSystem::SetMaxLevel(next);
        return;
    }
    // Levels beyond the next are open already: the player came back to an earlier level.
    // Finishing the section here still opens the next section when its last level has
    // been won before.
    auto current = Conf::Level.find(PlayerSystem::CurrentLevel);
    if (current == Conf::Level.end()) return;
    int section = current->second.fromSection;
    if (Conf::Section.empty() || section >= Conf::Section.rbegin()->first) return;
    auto a = GlobalConfig::GetLevelListFromSectionId(section);
    auto b = GlobalConfig::GetLevelListFromSectionId(section + 1);
    if (a.empty() || b.empty()) return;
    // Example: section 1 ends at level 20, section 2 starts at 21, and the highest open level is
    // 20. Winning level 5 again opens 21, provided level 20 already has a star.
    if (max != a.back()->ID || PlayerSystem::GetStar(max) <= 0 || max >= b.front()->ID) return;
    PlayerSystem::MaxLevel = b.front()->ID;
    PlayerSystem::SetMaxLevel(b.front()->ID);
}

void GlassFill::OnWatchVideoFinished() {
    // The level's input and its no-progress timer stop for good.
    PlayerSystem::CanDrawLine = false;
    if (PlayerSystem::CurrentLevelStars >= 3) {
        UIManager::ShowPanel<SettlementPanel>();
    } else {
        UIManager::ShowPanel<SupplementStarsPanel>();
    }
}

void GlassFill::OnWatchInterstitialAdFinished() {
    // ShowSettlement clears the count as well; in whichever order the two run, it ends at 0.
    PlayerSystem::PassLevelTimes = 0;
}
