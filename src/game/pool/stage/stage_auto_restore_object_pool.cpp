/*
 * Puts an auto-restoring pool of template copies on a scene node. configure supplies the settings
 * that onCreate uses to build the factory and pool and to make the first idle copies. Each frame
 * then reclaims the copies whose checkers agree. Until onCreate has run, calls that need the pool
 * do nothing or return null or zero.
 */
#include "game/pool/stage/stage_auto_restore_object_pool.h"

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "game/pool/stage/mould_factory.h"

namespace Com::ObjectPool::Pool::Stage {

// A key absent from the data keeps the member's current value.
void StageAutoRestoreObjectPool::configure(const nlohmann::json& data) {
    mould = data.value("mould", mould);
    parent = data.value("parent", parent);
    maxCount = data.value("maxCount", maxCount);
    initCount = data.value("initCount", initCount);
}

engine::Node* StageAutoRestoreObjectPool::ParentOfCopies() {
    if (parent.empty()) return &node();
    if (engine::Node* found = node().find(parent)) return found;
    world().log().error(node().path() + ": StageAutoRestoreObjectPool has no child \"" + parent +
                        "\" for its copies; they go under the pool object");
    return &node();
}

void StageAutoRestoreObjectPool::onCreate() {
    if (mould.empty()) {
        world().log().error(node().path() +
                            ": StageAutoRestoreObjectPool has no \"mould\"; it makes no copies");
    }
    auto factory = std::make_shared<MouldFactory>(world(), mould, ParentOfCopies()->ref());
    pool = std::make_unique<ActiveRestoreObjectPool<engine::NodeRef>>(factory, maxCount);
    // With maxCount 5 and initCount 8, five copies are made up front. maxCount limits idle copies
    // only, so Take can still hand out more.
    if (maxCount < initCount) initCount = maxCount;
    for (int i = 0; i < initCount; ++i) {
        int before = pool->IdleCount();
        pool->AddObject();
        // A mould that cannot be copied has been reported once; trying again only repeats it.
        if (pool->IdleCount() == before) break;
    }
}

void StageAutoRestoreObjectPool::onFrame() {
    CheckRestore();
}

StageAutoRestoreObjectPool::Wrapper StageAutoRestoreObjectPool::Take() {
    return pool ? pool->Take() : nullptr;
}

void StageAutoRestoreObjectPool::Restore(Wrapper wrapper) {
    // Take returns null before the pool exists, and callers may pass that straight back here.
    if (pool && wrapper) pool->Restore(std::move(wrapper));
}

void StageAutoRestoreObjectPool::AddObject() {
    if (pool) pool->AddObject();
}

int StageAutoRestoreObjectPool::IdleCount() const {
    return pool ? pool->IdleCount() : 0;
}

int StageAutoRestoreObjectPool::ActiveCount() const {
    return pool ? pool->ActiveCount() : 0;
}

void StageAutoRestoreObjectPool::Clear() {
    if (pool) pool->Clear();
}

void StageAutoRestoreObjectPool::CheckRestore() {
    if (pool) pool->CheckRestore();
}

}  // namespace Com::ObjectPool::Pool::Stage
