#pragma once

#include <optional>

#include "engine/render/sprite_library.h"
#include "game/ui/ui_panel_behaviour.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
class ButtonEffect;

// The settings: music and sound switches that act at once and are stored, and a close.
class SetupPanel : public UIPanelBehaviour {
  public:
    static constexpr const char* TypeName = "SetupPanel";
    static constexpr const char* AtlasPath = "SpriteAtlases/Setup";
    // Where a knob stands on its track (local x).
    static constexpr float kKnobOffX = 70;
    static constexpr float kKnobOnX = 230;

    void SetLanguage();
    void OnMusicClick();
    void OnSoundClick();
    void OnCloseClick();
    void PlayerSystem_EventRefreshLanguage();

    ButtonEffect* musicButton = nullptr;
    engine::ui::Button* soundButton = nullptr;
    engine::ui::Image* musicImage = nullptr;
    engine::ui::Image* soundImage = nullptr;
    engine::Node* music = nullptr;
    engine::Node* sound = nullptr;
    engine::ui::Text* titleText = nullptr;
    engine::ui::Text* titleTextOutline = nullptr;
    engine::ui::Text* musicText = nullptr;
    engine::ui::Text* soundText = nullptr;
    std::optional<engine::render::SpriteAtlas> setupAtlas;

  protected:
    void OnAwake() override;
    void OnShow(const PanelArgs& args) override;
    void OnRegEvent() override;
    void OnUnregEvent() override;
    bool OnBack() override {
        OnCloseClick();
        return true;
    }

  private:
    // One switch drawn as `off` says: the knob at its end, the track's picture.
    void ShowSwitch(engine::Node* knob, engine::ui::Image* track, bool off);
};
