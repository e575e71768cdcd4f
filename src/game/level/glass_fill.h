#pragma once

#include "engine/core/component.h"
#include "engine/physics/contact.h"

namespace ServerBase::Config {
class Level;
}

// The area inside the glass: counts the water that reaches it, reports the fill, and
// declares the level won when the count reaches the level's goal.
class GlassFill : public engine::Component, public engine::physics::ContactListener {
  public:
    static constexpr int kFillSounds = 9;
    static constexpr float kFillSoundGap = 0.1f;
    // The water must have settled this long before the result is scheduled...
    static constexpr float kSettleTime = 0.5f;
    // ...and the result shows this long after that.
    static constexpr float kSettlementDelay = 1.5f;

    int triggerCount = 0;
    const ServerBase::Config::Level* level = nullptr;
    int index = 0;
    float time = 0;
    float showSettlementTime = 0;
    bool isCanShowSettlement = false;
    bool isShowSettlement = false;
    // The result has been shown for this attempt (read by the headless player).
    bool settlementShown = false;

    // Counts one particle entering the glass; anything but free water is ignored.
    void Count(engine::Node& particle);
    // The result: opens the next level, may ask for an interstitial, then shows the
    // three-star offer (fewer than 3 stars) or the result panel.
    void ShowSettlement();
    // Opens the level after the one just won when the stars allow it, or the first level
    // of the next section when the current one is finished further ahead. Runs before the
    // result panel stores this win's stars.
    void SetMaxLevel();
    // Ends the level's input and opens the first result panel.
    void OnWatchVideoFinished();
    static void OnWatchInterstitialAdFinished();
    // The level just won: the scene's name as a number, or the current level when the
    // scene is not named after one.
    int WonLevel() const;

  protected:
    void onStart() override;
    void onFrame() override;
    void onTriggerBegin(engine::physics::Collider& other) override;

  private:
    void Win();
    int goal() const;
};
