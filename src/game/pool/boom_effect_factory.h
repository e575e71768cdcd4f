#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Com::ObjectPool::Pool::Stage {
class StageAutoRestoreObjectPool;
}
class BoomEffect;

// Front-end of the pool of burst effects (steam of hot objects).
class BoomEffectFactory : public engine::Component {
  public:
    static BoomEffectFactory* Instance;

    // Shows a burst at a local position under this object; nullptr when the pool can
    // make none (reported already).
    BoomEffect* CreateBoomEffect(engine::Vec3 position);

    Com::ObjectPool::Pool::Stage::StageAutoRestoreObjectPool* pool = nullptr;

  protected:
    void onCreate() override;
    void onDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};
