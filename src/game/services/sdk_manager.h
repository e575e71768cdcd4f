#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/node.h"

// The one gateway to the native side: adverts, analytics, the display language and
// vibration. Answers from the native side arrive as messages by name.
class SDKManager : public engine::Component {
  public:
    using Action = std::function<void()>;

    static SDKManager* Instance;
    static SDKManager* GetInstance();

    void ShowRewardsVideoAd(const std::string& json, Action action);
    void ShowInterstitialAd(const std::string& json, Action action);
    void ShowBannerAd();
    void SetAnalytics(const std::string& analytics);
    void SetLanguage();
    void Vibrate(int64_t milliseconds);
    void VibrateOnce(int64_t milliseconds);
    void Cancel();
    bool HasVibrator();
    bool vibrateAvailable() const { return isOpenVibrate; }
    // Whether a completion action waits for its advert (tests, and the desktop's overlay).
    bool HasPendingRewardsVideo() const { return static_cast<bool>(eventRewardsVideoFinished); }
    bool HasPendingInterstitial() const { return static_cast<bool>(eventInterstitialAdFinished); }
    void setVibrateAvailable(bool available);

    // Messages from the native side; the text is not used. A finished advert runs the
    // request's action once; a repeated message for it finds nothing left to run.
    void OnShowRewardsVideoAdFinished(const std::string& text);
    void OnShowInterstitialAdFinished(const std::string& text);
    void OnShowBannerAdFinished(const std::string& text);
    void OnCloseBanner(const std::string& text);
    // Routes a message by its method name; unknown names are logged and dropped.
    void Receive(const std::string& method, const std::string& text);

    void PlayerSystem_EventRefreshLanguage();

    engine::NodeRef bannerMask;

  protected:
    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDestroy() override;

  private:
    engine::Routine BannerSchedule();

    bool isOpenVibrate = true;
    Action eventRewardsVideoFinished;
    Action eventInterstitialAdFinished;
};
