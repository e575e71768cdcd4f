#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/pool/pool_interfaces.h"

namespace engine {
class Node;
}

// One level's entry on the level map. Entries come from a pool; the map sets Restore
// when it is done with them and the pool takes them back.
class LevelItem : public engine::Component, public Com::ObjectPool::Pool::IAutoRestoreChecker {
  public:
    void Init(std::string name, engine::Node* parent, engine::Vec3 localPosition);
    bool Restore() const override { return restore; }
    void SetRestore(bool value) { restore = value; }

  private:
    bool restore = false;
};
