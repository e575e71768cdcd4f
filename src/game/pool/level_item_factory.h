#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Node;
}
namespace Com::ObjectPool::Pool::Stage {
class StageAutoRestoreObjectPool;
}
class LevelItem;

// Front-end of the pool of level buttons of the level map.
class LevelItemFactory : public engine::Component {
  public:
    static LevelItemFactory* Instance;

    // An entry named `name` at a local position under `parent`; nullptr when the pool
    // can make none (reported already).
    LevelItem* CreateLevelItem(std::string name, engine::Node* parent, engine::Vec3 position);

    Com::ObjectPool::Pool::Stage::StageAutoRestoreObjectPool* pool = nullptr;

  protected:
    void onCreate() override;
    void onDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};
