#include "game/services/global.h"

#include <cmath>
#include <cstdio>

#include "engine/core/world.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "game/config/conf.h"
#include "game/config/global_params.h"
#include "game/core/game_host.h"
#include "game/core/player_system.h"
#include "game/services/service_object.h"

using ServerBase::Config::Conf;

Global* Global::Instance = nullptr;
std::map<std::string, std::string> Global::spriteAtlases;

Global* Global::GetInstance() {
    return GetOrCreateService(Instance, "Global");
}

void Global::onCreate() {
    Instance = this;
}

void Global::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Global::onFrame() {
    if (PlayerSystem::IsRefreshEnergies) RefreshTime();
    PlayerSystem::CollisionObstacleTime += static_cast<float>(time().delta);
}

void Global::RefreshTime() {
    int interval = GlobalParams::Int(GlobalParamId::SecondsPerEnergy);
    int maximum = GlobalParams::Int(GlobalParamId::MaxEnergy);
    engine::DateTime now = world().clock().nowLocal();
    double elapsed = engine::totalSeconds(now - PlayerSystem::LastEnergiesTime);
    if (PlayerSystem::Energy >= maximum) {
        PlayerSystem::LastEnergiesTime = now;
        PlayerSystem::SetLastEnergyTime(now);
        return;
    }
    // Without a positive interval the clock cannot count points; GlobalParams has
    // already reported the bad value.
    if (interval <= 0 || elapsed <= interval) return;
    int points = static_cast<int>(std::nearbyint(elapsed / interval));  // halves to even
    PlayerSystem::Energy += points;
    if (PlayerSystem::Energy >= maximum) PlayerSystem::Energy = maximum;
    PlayerSystem::SetEnergy(PlayerSystem::Energy);
    PlayerSystem::LastEnergiesTime = now;
    PlayerSystem::SetLastEnergyTime(now);
    PlayerSystem::OnRefreshEnergy(static_cast<float>(PlayerSystem::Energy),
                                  static_cast<float>(PlayerSystem::Energy));
}

std::string Global::GetEnergyText() {
    return std::to_string(PlayerSystem::Energy) + "/" +
           GlobalParams::Text(GlobalParamId::MaxEnergy);
}

std::string Global::ConvertToTimeString(int sec) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", sec / 3600, sec % 3600 / 60, sec % 60);
    return buffer;
}

void Global::InitSpritePacker() {
    for (const char* atlas : {"Animals", "GameItem", "StoreItem", "Common", "LevelSelection"}) {
        AddSpritePacker(atlas);
    }
}

bool Global::AddSpritePacker(const std::string& atlas) {
    if (spriteAtlases.count(atlas)) {
        GameHost::Log().error("sprite atlas \"" + atlas + "\" is registered twice");
        return false;
    }
    spriteAtlases[atlas] = "SpriteAtlases/" + atlas;
    return true;
}

bool Global::HasSpritePacker(const std::string& atlas) {
    return spriteAtlases.count(atlas) != 0;
}

void Global::ResetSpritePackers() {
    spriteAtlases.clear();
}

namespace {
template <typename Pick, typename Value>
int sumLevels(Pick pick, Value value) {
    int total = 0;
    for (const auto& [id, level] : Conf::Level) {
        if (pick(level)) total += value(level);
    }
    return total;
}
}  // namespace

int Global::GetOwnStars() {
    return sumLevels([](auto&) { return true; },
                     [](auto& l) { return PlayerSystem::GetStar(l.ID); });
}

int Global::GetOwnStarsFromSection(int sectionId) {
    return sumLevels([&](auto& l) { return l.fromSection == sectionId; },
                     [](auto& l) { return PlayerSystem::GetStar(l.ID); });
}

int Global::GetUnlockFullStars() {
    return sumLevels([](auto& l) { return l.ID <= PlayerSystem::MaxLevel; },
                     [](auto& l) { return l.levelStar; });
}

int Global::GetFullStarsFromSection(int sectionId) {
    return sumLevels([&](auto& l) { return l.fromSection == sectionId; },
                     [](auto& l) { return l.levelStar; });
}
