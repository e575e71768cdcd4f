#pragma once

#include "engine/core/component.h"
#include "game/pool/pool_interfaces.h"

namespace Com::ObjectPool::Pool::Stage {

// Lets a pooled object come back after a fixed number of seconds of play.
class TimeBaseChecker : public engine::Component, public IAutoRestoreChecker {
  public:
    float time = 0;  // seconds left; layout data

    void Init(float seconds) { time = seconds; }
    bool Restore() const override { return time <= 0; }
    void configure(const nlohmann::json& data) override;

  protected:
    void onFrame() override;
};

}  // namespace Com::ObjectPool::Pool::Stage
