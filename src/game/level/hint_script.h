#pragma once

#include "engine/core/component.h"

namespace engine::render {
class LineStrip;
}

// A hint drawing: the level's solution stroke. Its strip runs through the object's
// marker children, so a hint laid along moving parts follows them; children whose name
// contains "Num" label the drawing and are no points of it. A hint without markers keeps
// the points it was authored with.
class HintScript : public engine::Component {
  public:
    engine::render::LineStrip* line = nullptr;

  protected:
    void onCreate() override;
    void onFrame() override;
};
