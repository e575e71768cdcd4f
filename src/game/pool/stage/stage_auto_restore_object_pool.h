#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "game/pool/active_restore_object_pool.h"

namespace Com::ObjectPool::Pool::Stage {

// A pool of copies of one object template, kept on a scene object: pre-warmed when it
// is created and checked every frame, so a copy whose checker agrees comes back within
// a frame.
class StageAutoRestoreObjectPool : public engine::Component,
                                   public IActiveRestoreObjectPool<engine::NodeRef> {
  public:
    using Wrapper = AutoRestoreHandle<engine::NodeRef>;

    // Layout data.
    std::string mould;   // template path of the copies, "Prefabs/..."
    std::string parent;  // child path under this object for the copies; empty: this object
    int maxCount = 0;    // most idle copies kept
    int initCount = 0;   // copies made in advance, at most maxCount

    void configure(const nlohmann::json& data) override;

    // Empty (nullptr) before the component has been created.
    Wrapper Take() override;
    void Restore(Wrapper wrapper) override;
    void AddObject() override;
    int IdleCount() const override;
    int ActiveCount() const override;
    void Clear() override;
    void CheckRestore() override;

  protected:
    void onCreate() override;
    void onFrame() override;

  private:
    engine::Node* ParentOfCopies();

    std::unique_ptr<ActiveRestoreObjectPool<engine::NodeRef>> pool;
};

}  // namespace Com::ObjectPool::Pool::Stage
