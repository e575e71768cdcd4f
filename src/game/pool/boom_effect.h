#pragma once

#include "engine/core/component.h"
#include "game/pool/pool_interfaces.h"

namespace engine {
class Node;
}

// The steam burst shown where water touches a hot object. It lets its pool take it
// back a fixed time after it was shown.
class BoomEffect : public engine::Component, public Com::ObjectPool::Pool::IAutoRestoreChecker {
  public:
    static constexpr double kShowSeconds = 3.0;

    void Init(engine::Node* parent);
    void RestoreTNTEffect();
    bool Restore() const override { return restore; }
    void SetRestore(bool value) { restore = value; }

  private:
    bool restore = false;
};
