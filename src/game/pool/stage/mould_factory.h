#pragma once

#include <string>

#include "engine/core/node.h"
#include "game/pool/pool_interfaces.h"

namespace engine {
class World;
}

namespace Com::ObjectPool::Pool::Stage {

// Makes the pool's scene objects as copies of one object template, placed under one
// parent. Objects are held by weak reference, so that one destroyed elsewhere (with
// its scene) shows up as gone instead of as a dangling pointer.
class MouldFactory : public IObjectFactory<engine::NodeRef> {
  public:
    MouldFactory(engine::World& world, std::string mould, engine::NodeRef parent);

    engine::NodeRef CreateObject(bool doActive) override;
    void DestroyObject(engine::NodeRef object) override;
    void ActivateObject(engine::NodeRef object) override;
    void UnActivateObject(engine::NodeRef object) override;
    bool IsGone(const engine::NodeRef& object) const override;

  private:
    engine::World& world;
    std::string mould;
    engine::NodeRef parent;
};

}  // namespace Com::ObjectPool::Pool::Stage
