#pragma once

#include <string>

// What an advert request is for, sent to the native side as compact JSON with the
// members in this order.
struct RewardVideo {
    std::string rewardName;
    int rewardNum = 0;
    std::string userId;
    std::string mediaExtra;
    int gameLevel = 0;

    std::string ToJson() const;
};
