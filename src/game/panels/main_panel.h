#pragma once

#include "engine/core/component.h"
#include "engine/core/node.h"

namespace engine::ui {
class Text;
}

// The home screen. Its start routine also runs the game's start-up.
class MainPanel : public engine::Component {
  public:
    static MainPanel* Instance;

    // The start routine, run once each time a main menu starts.
    engine::Routine OnStart();
    void RefreshTime();
    void SetLanguage();

    bool isEnglish = false;  // layout data: the display language of the build
    bool isShowEffect = false;
    bool isCountdown = false;
    float speed = 0.05f;

    void configure(const nlohmann::json& data) override;

  protected:
    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDestroy() override;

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
};
