#pragma once

#include "game/panels/tip_panel.h"

// The coins offer that opens above a hint question the player cannot pay for: watch a
// video for coins, then answer the question beneath with them.
class Tip1Panel : public TipDialog {
  public:
    static constexpr const char* TypeName = "Tip1Panel";

    void OnConfirmClick() override;
    void OnWatchVideoFinished() override;
    void OnCloseClick() override;

  protected:
    void OnShow(const PanelArgs& args) override;
};
