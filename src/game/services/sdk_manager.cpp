/*
 * Sends the game's requests to the native bridge as named calls and turns the bridge's messages
 * back into method calls. onCreate installs the handler, onFrame pumps the bridge, and Receive
 * picks the method by the message's name. Video and interstitial requests store their action
 * before the call, and the matching finished message runs it through RunOnce. Banners are
 * requested by a timed routine, and their messages create or destroy a mask node.
 */
#include "game/services/sdk_manager.h"

#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/platform/native_bridge.h"
#include "game/core/game_host.h"
#include "game/core/player_system.h"
#include "game/services/service_object.h"

SDKManager* SDKManager::Instance = nullptr;

SDKManager* SDKManager::GetInstance() {
    return GetOrCreateService(Instance, "SDKManager");
}

void SDKManager::onCreate() {
    Instance = this;
    // The handler goes through Instance instead of capturing this, so a message that comes after
    // Instance is cleared is dropped.
    GameHost::Bridge().setMessageHandler([](const std::string& method, const std::string& text) {
        if (Instance) Instance->Receive(method, text);
    });
    PlayerSystem::EventRefreshLanguage.Add(this, &SDKManager::PlayerSystem_EventRefreshLanguage);
}

void SDKManager::onStart() {
    // Until this runs, isOpenVibrate holds its default of true.
    setVibrateAvailable(HasVibrator());
    startRoutine(BannerSchedule());
}

// The native side answers on its own time; its messages are handed over here, on the
// main thread, once a frame.
void SDKManager::onFrame() {
    GameHost::Bridge().pump();
}

void SDKManager::onDestroy() {
    // If another component has since taken Instance over, its pointer is left alone.
    if (Instance == this) Instance = nullptr;
    PlayerSystem::EventRefreshLanguage.Remove(this, &SDKManager::PlayerSystem_EventRefreshLanguage);
    GameHost::Bridge().setMessageHandler({});
}

engine::Routine SDKManager::BannerSchedule() {
    // Requests go out about 20, 80 and 140 seconds after the start, and so on; the loop has no
    // exit of its own.
    co_await engine::Wait::seconds(20);
    for (;;) {
        ShowBannerAd();
        co_await engine::Wait::seconds(60);
    }
}

void SDKManager::ShowRewardsVideoAd(const std::string& json, Action action) {
    // Stored before the call, so the action is in place however soon the answer comes. There is
    // one slot: a new request replaces an action still waiting.
    eventRewardsVideoFinished = std::move(action);
    GameHost::Bridge().call("showRewardsVideoAd", json);
    // Counts requests, not finished videos.
    SetAnalytics("n_video_all");
}

void SDKManager::ShowInterstitialAd(const std::string& json, Action action) {
    eventInterstitialAdFinished = std::move(action);
    GameHost::Bridge().call("showInterstitialAd", json);
}

void SDKManager::ShowBannerAd() {
    GameHost::Bridge().call("showBannerAd", std::string("{}"));
}

void SDKManager::SetAnalytics(const std::string& analytics) {
    GameHost::Bridge().call("setAnalytics", analytics);
}

void SDKManager::SetLanguage() {
    GameHost::Bridge().call("setLanguage", static_cast<int32_t>(PlayerSystem::Language));
}

void SDKManager::Vibrate(int64_t milliseconds) {
    GameHost::Bridge().vibrate(milliseconds);
}

void SDKManager::VibrateOnce(int64_t milliseconds) {
    if (!isOpenVibrate) return;
    // Zero or a negative length asks for the platform's default vibration instead.
    if (milliseconds > 0) {
        Vibrate(milliseconds);
    } else {
        GameHost::Bridge().vibrateDefault();
    }
}

void SDKManager::Cancel() {
    GameHost::Bridge().cancelVibration();
}

bool SDKManager::HasVibrator() {
    if (GameHost::Bridge().hasVibrator()) return true;
    world().log().warning("VibrateSystem: Can't fint Vibrator on this platform.");
    return false;
}

void SDKManager::setVibrateAvailable(bool available) {
    isOpenVibrate = available;
    // Switching off also cancels a vibration already under way.
    if (!available) Cancel();
    world().log().info(std::string("VibrateSystem State: ") + (available ? "True" : "False"));
}

namespace {

// A native side may report one finished advert twice (a retry, a second listener): the
// reward is paid for the request, not for the message, so the action is taken out before
// it runs. Taking it first also keeps a new request made inside the action.
void RunOnce(SDKManager::Action& stored) {
    if (!stored) return;
    SDKManager::Action action = std::move(stored);
    // A moved-from std::function has an unspecified state; the explicit null makes the HasPending
    // queries answer false.
    stored = nullptr;
    action();
}

}  // namespace

void SDKManager::OnShowRewardsVideoAdFinished(const std::string&) {
    RunOnce(eventRewardsVideoFinished);
}

void SDKManager::OnShowInterstitialAdFinished(const std::string&) {
    RunOnce(eventInterstitialAdFinished);
}

void SDKManager::OnShowBannerAdFinished(const std::string&) {
    engine::Node* mask = world().instantiate("Prefabs/BannerMask");
    if (!mask) return;
    mask->setName("BannerMask");
    world().keepAcrossLoads(mask);
    // Held as a reference that is resolved on use, so OnCloseBanner can test whether the mask
    // still exists.
    bannerMask = mask->ref();
}

void SDKManager::OnCloseBanner(const std::string&) {
    if (engine::Node* mask = bannerMask.get()) mask->destroy();
}

void SDKManager::Receive(const std::string& method, const std::string& text) {
    if (method == "OnShowRewardsVideoAdFinished") {
        OnShowRewardsVideoAdFinished(text);
    } else if (method == "OnShowInterstitialAdFinished") {
        OnShowInterstitialAdFinished(text);
    } else if (method == "OnShowBannerAdFinished") {
        OnShowBannerAdFinished(text);
    } else if (method == "OnCloseBanner") {
        OnCloseBanner(text);
    } else {
        world().log().warning("native side sent an unknown message \"" + method + "\"");
    }
}

void SDKManager::PlayerSystem_EventRefreshLanguage() {
    SetLanguage();
}
