#pragma once

#include "engine/core/component.h"

// Turns its object towards the finger.
class LookAtScript : public engine::Component {
  protected:
    void onFrame() override;
};
