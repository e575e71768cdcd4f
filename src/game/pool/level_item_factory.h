#pragma once

#include "engine/core/component.h"

// Front-end of the pool of level buttons of the level map.
class LevelItemFactory : public engine::Component {
  public:
    static LevelItemFactory* Instance;

  protected:
    void onCreate() override { Instance = this; }
    void onDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};
