#pragma once

#include <array>

#include "engine/core/math.h"
#include "game/ui/ui_panel_behaviour.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
class ButtonEffect;

// The result of a won level: its stars, coins for the stars earned for the first time
// (doubled by a video on request), and the ways on: the next level, a replay, the map.
class SettlementPanel : public UIPanelBehaviour {
  public:
    static constexpr const char* TypeName = "SettlementPanel";
    // Where replay and chapter stand with the coin offer up, and without it.
    static constexpr float kButtonsLowY = -480;
    static constexpr float kButtonsHighY = -290;
    static constexpr float kReplayX = -100;
    static constexpr float kChapterX = 93;

    void SetLanguage();
    void PlayerSystem_EventRefreshCoin(float startCoin, float endCoin);
    void PlayerSystem_EventRefreshLanguage();
    void OnNextLevelClick();
    void OnRetryClick();
    void OnDoubleGetCoinsClick();
    // The double-coins video's completion: the only place the second payment is made.
    void OnWatchVideoFinished();
    void OnCoinFlyComplete();
    void OnCoinClick();
    void OnChapterClick();
    void OnDialClick();

    ButtonEffect* nextLevelButton = nullptr;
    engine::ui::Image* nextLevelImage = nullptr;
    engine::ui::Text* nextLevelText = nullptr;
    engine::ui::Text* nextLevelTextOutline = nullptr;
    ButtonEffect* replayButton = nullptr;
    ButtonEffect* doubleGetCoinsButton = nullptr;
    engine::ui::Text* doubleGetCoinsText = nullptr;
    engine::ui::Text* doubleGetCoinsTextOutline = nullptr;
    ButtonEffect* chapterButton = nullptr;
    engine::Node* addCoinGameObejct = nullptr;
    engine::ui::Text* addCoinText = nullptr;
    engine::Vec3 addCoinLocalPosition{};
    engine::Node* coinTrans = nullptr;
    engine::ui::Text* coinText = nullptr;
    engine::Node* coinImage = nullptr;
    engine::Node* coinGo = nullptr;
    engine::ui::Text* coin = nullptr;
    engine::ui::Text* title = nullptr;
    std::array<engine::ui::Image*, 3> stars{};
    std::array<int, 1> coins{};
    bool isCanEnterNextLevel = false;
    float radian = 0;
    float speed = 7;
    bool isClickNextButton = false;
    // The doubled coins were paid (one video pays once).
    bool isDoubled = false;

  protected:
    void OnAwake() override;
    void OnShow(const PanelArgs& args) override;
    // The result has no close: back leads to the map, as its chapter button does.
    bool OnBack() override {
        OnChapterClick();
        return true;
    }
    void OnUpdate() override;
    void OnRegEvent() override;
    void OnUnregEvent() override;

  private:
    void PlaceButtons(float y);
};
