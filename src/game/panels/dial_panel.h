#pragma once

#include <array>
#include <optional>

#include "engine/render/sprite_library.h"
#include "game/config/define.h"
#include "game/config/records.h"
#include "game/ui/ui_panel_behaviour.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
class ButtonEffect;

// The lucky dial: eight prizes on a wheel under a fixed pointer. One spin is free per
// cool-down, else a spin costs a rewarded video. The prize is drawn first, then the wheel
// spins fast for a while and eases out so the drawn sector stops under the pointer, and
// the prize is paid through the reward panel.
class DialPanel : public UIPanelBehaviour {
  public:
    static constexpr const char* TypeName = "DialPanel";
    static constexpr const char* AtlasPath = "SpriteAtlases/Dial";
    static constexpr int SectorCount = 8;
    static constexpr int BulbCount = 12;
    static constexpr float SectorRadius = 170;
    static constexpr float BulbRadius = 285;

    Define::DialState CurrentDialState() const { return state; }
    // Also switches the spin and close buttons: only a wheel at rest takes them.
    void SetCurrentDialState(Define::DialState value);
    float EndAngle() const { return endAngle; }
    // Logs the drawn angle, keeps a final angle two to three clockwise turns away.
    void SetEndAngle(float value);

    void OnLuckyDrawClick();
    // The spin itself; also where a watched video comes back.
    void OnWatchVideoFinished();
    void OnFinishDial();
    void OnCloseClick();
    void OnCoinClick();
    void OnCloseDialAnimator();
    void RefreshTime();
    void ShowContent();
    void SetLanguage();
    void RefreshBulbs();
    // The wheel's angle as a clockwise turn, −360 < angle ≤ 0.
    float GetCurClockwiseAngle() const;

    void PlayerSystem_EventRefreshLanguage();
    void PlayerSystem_EventRefreshCoin(float startCoin, float endCoin);

    engine::Node* dial = nullptr;
    engine::Node* dialImage = nullptr;
    std::array<engine::ui::Image*, SectorCount> images{};
    std::array<engine::ui::Text*, SectorCount> counts{};
    std::array<engine::ui::Image*, BulbCount> bulbs{};
    engine::Node* pointer = nullptr;
    engine::ui::Text* countdown = nullptr;
    engine::ui::Text* coin = nullptr;
    ButtonEffect* luckyDrawButton = nullptr;
    engine::ui::Image* luckyDrawImage = nullptr;
    engine::Node* video = nullptr;
    engine::ui::Text* luckyDrawText = nullptr;
    engine::ui::Text* luckyDrawTextOutline = nullptr;
    ButtonEffect* closeButton = nullptr;

    int itemType = Define::DialType::Pencil;
    std::optional<engine::render::SpriteAtlas> dialAtlas;
    std::vector<const ServerBase::Config::Dial*> dials;
    std::optional<ServerBase::Config::Dial> rewardDial;
    bool isCountdown = false;
    int velocity = 3000;
    float acceleateTime = 1;
    float minTime = 3;
    float tempAngle = 0;
    float time = 0;
    float factor = 0;
    bool isShowSetup = true;
    bool isWatchVideo = true;
    float rotationAngle = 600;
    bool isShowDialEndRefreshBulbs1 = false;
    bool isShowDialEndRefreshBulbs2 = false;

  protected:
    void OnAwake() override;
    void OnShow(const PanelArgs& args) override;
    void OnUpdate() override;
    void OnRegEvent() override;
    void OnUnregEvent() override;
    bool OnBack() override;

  private:
    // The wheel and its picture stand at `degrees` (counter-clockwise).
    void TurnWheelTo(float degrees);
    // A video was asked for and has not come back: what a completion may spin for.
    bool awaitingVideo = false;
    Define::DialState state = Define::DialState::None;
    float endAngle = 0;
};
