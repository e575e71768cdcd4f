#pragma once

#include "engine/core/component.h"

// Front-end of the pool of burst effects (steam of hot objects).
class BoomEffectFactory : public engine::Component {
  public:
    static BoomEffectFactory* Instance;

  protected:
    void onCreate() override { Instance = this; }
    void onDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};
