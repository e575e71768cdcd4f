#pragma once

#include "engine/core/component.h"
#include "engine/tween/handle.h"

// A stick in the level: it dips while water lies on it or while the filled glass presses
// it, and rises back once they have left.
class Obstacle : public engine::Component {
  public:
    static constexpr float kWaterDip = 0.06f;
    static constexpr float kWaterRest = 0.05f;

    void SetHit();
    void SetLeave();
    void SetGlassHit();
    void SetLeaveGlass();

    bool isHit = false;
    bool isGlassHit = false;
    int count = 0;
    float y = 0;
    engine::tween::TweenHandle sugarLeaveTweener;
    engine::tween::TweenHandle glassLeaveTweener;

  protected:
    void onStart() override;
};
