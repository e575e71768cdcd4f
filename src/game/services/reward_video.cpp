/*
 * Writes the request through ordered_json, which keeps insertion order, so the assignments fix the
 * member order.
 */
#include "game/services/reward_video.h"

#include <nlohmann/json.hpp>

std::string RewardVideo::ToJson() const {
    nlohmann::ordered_json j;
    j["rewardName"] = rewardName;
    j["rewardNum"] = rewardNum;
    j["userId"] = userId;
    j["mediaExtra"] = mediaExtra;
    j["gameLevel"] = gameLevel;
    return j.dump();
}
