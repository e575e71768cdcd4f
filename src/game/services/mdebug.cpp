/*
 * Passes text to the host's log as info or error, testing PlayerSystem::IsDebug on each call.
 */
#include "game/services/mdebug.h"

#include "engine/platform/log.h"
#include "game/core/game_host.h"
#include "game/core/player_system.h"

void MDebug::Log(std::string_view text) {
    if (PlayerSystem::IsDebug) GameHost::Log().info(text);
}

void MDebug::LogError(std::string_view text) {
    if (PlayerSystem::IsDebug) GameHost::Log().error(text);
}
