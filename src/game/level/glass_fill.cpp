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
#include "game/core/player_system.h"
#include "game/services/audio_manager.h"
#include "game/services/sdk_manager.h"

void GlassFill::onStart() {
    auto it = ServerBase::Config::Conf::Level.find(PlayerSystem::CurrentLevel);
    level = it == ServerBase::Config::Conf::Level.end() ? nullptr : &it->second;
    if (!level) {
        world().log().warning("GlassFill: no level record for level " +
                              std::to_string(PlayerSystem::CurrentLevel) +
                              "; the glass never fills");
    }
}

int GlassFill::goal() const {
    return level ? level->levelGoal : 0;
}

void GlassFill::onFrame() {
    float dt = static_cast<float>(world().time().delta);
    time += dt;
    if (!isCanShowSettlement) return;
    showSettlementTime += dt;
    if (showSettlementTime > kSettleTime && !isShowSettlement) {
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

// The least the win needs: no more drawing, and a record that the result came. The
// result panel itself builds on this.
void GlassFill::ShowSettlement() {
    world().log().info("Level " + std::to_string(PlayerSystem::CurrentLevel) +
                       " passed: showing the result");
    PlayerSystem::CanDrawLine = false;
    settlementShown = true;
}
