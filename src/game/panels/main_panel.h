/*
 * Declares the home screen panel, which reacts to button clicks and PlayerSystem events and
 * mirrors the shared player state in its labels and red dots. The node and text pointers are
 * filled in OnAwake and may stay null when the layout lacks a part, so each use checks them first.
 */
#pragma once

#include "engine/core/node.h"
#include "game/ui/ui_panel_behaviour.h"

namespace engine::ui {
class Text;
}
class ButtonEffect;

// The home screen. Its start routine also runs the game's start-up.
class MainPanel : public UIPanelBehaviour {
  public:
    static constexpr const char* TypeName = "MainPanel";
    // The panel that woke last, or null once that one is destroyed.
    static MainPanel* Instance;

    void RefreshTime();
    void SetLanguage();
    void OnPlayClick();
    void OnLevelClick();
    void OnEnergyClick();
    void OnStoreClick();
    void OnSetupClick();
    void OnSignClick();
    void OnDialClick();

    void PlayerSystemEventRefreshEnergy(float startEnergy, float endEnergy);
    void PlayerSystem_EventRefreshLanguage();
    void PlayerSystem_EventRefreshSign();
    void PlayerSystem_EventRefreshFreeDialTime();

    bool isEnglish = false;  // layout data: the display language of the build
    // Set when the store has an affordable pencil the player does not own.
    bool isShowEffect = false;
    // While true, OnUpdate calls RefreshTime each frame.
    bool isCountdown = false;
    // Size of the play button's pulse, not its pace: 0.05 lets it grow by up to 5 percent.
    float speed = 0.05f;

    void configure(const nlohmann::json& data) override;

  protected:
    void OnAwake() override;
    void OnRegEvent() override;
    void OnUnregEvent() override;
    // The game's start-up, run once each time a main menu starts.
    engine::Routine OnStart() override;
    void OnUpdate() override;
    void OnBeginDestroy() override;

  private:
    void CreatePersistentObjects();
    void RecordLoginStreak();
    void SettleDefaultPencil();
    void RefreshStoreRedDot();

    engine::ui::Text* play = nullptr;
    engine::ui::Text* playOutline = nullptr;
    engine::ui::Text* energy = nullptr;
    engine::ui::Text* level = nullptr;
    engine::ui::Text* levelOutline = nullptr;
    engine::Node* englishLogo = nullptr;
    engine::Node* chineseLogo = nullptr;
    engine::Node* signRedDot = nullptr;
    engine::Node* dialRedDot = nullptr;
    engine::Node* storeRedDot = nullptr;
    ButtonEffect* playButton = nullptr;
};
