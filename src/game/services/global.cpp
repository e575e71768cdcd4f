/*
 * Runs the energy clock and adds up stars over the level table. While
 * PlayerSystem::IsRefreshEnergies is set, each frame compares the local time with the stored time
 * of the last refresh, turns the gap into points, and writes energy and time back through
 * PlayerSystem. A full store moves the time along without adding points. The star totals share one
 * helper that takes a filter and a value.
 */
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

Global* Global::GetInstance() {
    return GetOrCreateService(Instance, "Global");
}

void Global::onCreate() {
    Instance = this;
}

void Global::onDestroy() {
    // A newer instance may have taken the pointer already, so an old one clears it only if it is
    // still its own.
    if (Instance == this) Instance = nullptr;
}

void Global::onFrame() {
    if (PlayerSystem::IsRefreshEnergies) RefreshTime();
    PlayerSystem::CollisionObstacleTime += static_cast<float>(time().delta);
}

void Global::RefreshTime() {
    // Read at every tick, so a table reloaded while playing takes effect at once. A bad
    // pair is reported once and the clock waits until the table changes.
    std::string settings = GlobalParams::Text(GlobalParamId::SecondsPerEnergy) + "|" +
                           GlobalParams::Text(GlobalParamId::MaxEnergy);
    // The joined text holds at least "|", so an empty field can only mean that no bad pair is
    // remembered.
    if (!badClockSettings.empty() && settings == badClockSettings) return;
    badClockSettings.clear();
    int interval = GlobalParams::Int(GlobalParamId::SecondsPerEnergy);
    int maximum = GlobalParams::Int(GlobalParamId::MaxEnergy);
    if (interval <= 0 || maximum <= 0) {
        GlobalParams::Log().error(
            "energy clock stopped: it needs whole numbers above 0 for global parameters " +
            std::to_string(GlobalParamId::SecondsPerEnergy) + " (seconds per point) and " +
            std::to_string(GlobalParamId::MaxEnergy) + " (maximum), not \"" +
            GlobalParams::Text(GlobalParamId::SecondsPerEnergy) + "\" and \"" +
            GlobalParams::Text(GlobalParamId::MaxEnergy) + "\"");
        badClockSettings = settings;
        return;
    }
    engine::DateTime now = world().clock().nowLocal();
    double elapsed = engine::totalSeconds(now - PlayerSystem::LastEnergiesTime);
    // At the maximum the start time follows the clock, so time spent full earns nothing and the
    // wait begins once energy drops.
    if (PlayerSystem::Energy >= maximum) {
        PlayerSystem::LastEnergiesTime = now;
        PlayerSystem::SetLastEnergyTime(now);
        return;
    }
    if (elapsed <= interval) return;
    // The quotient is above 1 here, so at least one point is due. With an interval of 300, 450
    // seconds give 1.5, rounded to 2, and 750 give 2.5, also 2. The time then restarts at now,
    // with no remainder carried over.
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
    // Hours are not wrapped into days: 3661 gives "01:01:01" and 90000 gives "25:00:00".
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", sec / 3600, sec % 3600 / 60, sec % 60);
    return buffer;
}

namespace {
// Walks the whole table on each call, so a changed star or level shows at once; no match gives 0.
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
    // Compares IDs, with the level at MaxLevel itself included.
    return sumLevels([](auto& l) { return l.ID <= PlayerSystem::MaxLevel; },
                     [](auto& l) { return l.levelStar; });
}

int Global::GetFullStarsFromSection(int sectionId) {
    return sumLevels([&](auto& l) { return l.fromSection == sectionId; },
                     [](auto& l) { return l.levelStar; });
}
