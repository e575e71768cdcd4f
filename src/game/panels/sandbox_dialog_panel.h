#pragma once

#include <string>

#include "game/ui/ui_panel_behaviour.h"

namespace engine::ui {
class Text;
}

// A small dialog of the interface test scene, opened through the panel registry like
// the game's own dialogs: shown with a title, closed by its OK button.
class SandboxDialogPanel : public UIPanelBehaviour {
  public:
    static constexpr const char* TypeName = "SandboxDialogPanel";

  protected:
    void OnAwake() override;
    void OnShow(const PanelArgs& args) override;
    bool OnBack() override {
        node().setActive(false);
        return true;
    }

  private:
    engine::ui::Text* title = nullptr;
};

// Opens the dialog when the scene starts.
class SandboxDialogOpener : public engine::Component {
  public:
    void configure(const nlohmann::json& data) override;

  protected:
    void onStart() override;

  private:
    std::string title;
};
