/*
 * Runs a rewarded-video round trip: a button click, or the scene's start if configured, sends a
 * request with a callback that pays the coins and refreshes the label. The balance lives in
 * PlayerSystem's static state, while granted_ counts what was paid during this component's life.
 */
#include "app/advert_sandbox.h"

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/config/global_params.h"
#include "game/core/change_events.h"
#include "game/core/player_system.h"
#include "game/services/reward_video.h"
#include "game/services/sdk_manager.h"

namespace app {

void AdvertSandbox::configure(const nlohmann::json& data) {
    // A missing or non-boolean value leaves the flag unchanged.
    if (auto it = data.find("requestOnStart"); it != data.end() && it->is_boolean()) {
        requestOnStart_ = it->get<bool>();
    }
}

void AdvertSandbox::onStart() {
    if (engine::Node* button = node().find("WatchButton")) {
        if (auto* b = button->get<engine::ui::Button>())
            b->onClick().add([this] { RequestVideo(); });
    }
    ShowBalance();
    if (requestOnStart_) RequestVideo();
}

void AdvertSandbox::RequestVideo() {
    RewardVideo request;
    request.rewardName = "Coin";
    request.rewardNum = GlobalParams::Int(GlobalParamId::VideoCoins);
    // Kept apart from the request so the callback pays the amount that was asked for.
    int reward = request.rewardNum;
    engine::NodeRef self = node().ref();
    SDKManager::GetInstance()->ShowRewardsVideoAd(request.ToJson(), [this, self, reward] {
        // The same three steps as every other change: field, store, event.
        int before = PlayerSystem::GetCoin();
        PlayerSystem::Coins = before + reward;
        PlayerSystem::SetCoins(PlayerSystem::Coins);
        PlayerSystem::OnRefreshCoin(static_cast<float>(before),
                                    static_cast<float>(PlayerSystem::Coins));
        // The coins are already paid by now, so leaving the scene does not lose them; only this
        // component's own counter and label are skipped.
        if (!self.get()) return;  // the scene went while the advert ran
        granted_ += reward;
        ShowBalance();
    });
}

void AdvertSandbox::ShowBalance() {
    if (engine::Node* n = node().find("Balance")) {
        if (auto* text = n->get<engine::ui::Text>()) {
            text->setText("Coins " + std::to_string(PlayerSystem::GetCoin()));
        }
    }
}

}  // namespace app
