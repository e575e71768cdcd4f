#pragma once

#include "engine/core/component.h"

namespace engine::render {
class LineStrip;
}

// A connector line from its object to its previous sibling, or to the finger for the
// object named "PreDictLine".
class LineRendParent : public engine::Component {
  public:
    engine::render::LineStrip* lines = nullptr;

  protected:
    void onStart() override;
    void onFrame() override;
};
