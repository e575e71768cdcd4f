#pragma once

#include "engine/core/component.h"

// The back key (Escape on the desktop, the phone's back key): closes the dialog on top or
// goes back one screen, as the scene's interface registry decides. Lives on a persistent
// object, so every scene answers it; ignored while a scene change covers the screen.
class BackKey : public engine::Component {
  protected:
    void onFrame() override;
};
