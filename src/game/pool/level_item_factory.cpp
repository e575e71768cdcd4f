/*
 * Builds level entries on nodes borrowed from the pool component on the same node. CreateLevelItem
 * takes a wrapper, prepares its entry, and registers the entry as the wrapper's checker so the
 * pool can reclaim it later.
 */
#include "game/pool/level_item_factory.h"

#include <utility>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "game/panels/level_item.h"
#include "game/pool/stage/stage_auto_restore_object_pool.h"

using Com::ObjectPool::Pool::Stage::StageAutoRestoreObjectPool;

void LevelItemFactory::onCreate() {
    Instance = this;
    pool = node().get<StageAutoRestoreObjectPool>();
    if (!pool) {
        world().log().error(node().path() +
                            ": LevelItemFactory needs a StageAutoRestoreObjectPool beside it");
    }
}

LevelItem* LevelItemFactory::CreateLevelItem(std::string name, engine::Node* parent,
                                             engine::Vec3 position) {
    if (!pool) return nullptr;
    auto wrapper = pool->Take();
    engine::Node* entry = wrapper ? wrapper->Get().get() : nullptr;
    // Take counts a wrapper as handed out even when its node is empty, so it has to go back
    // through Restore for the count to drop.
    if (!entry) {
        // Nothing was made (the loader named the missing template); stop counting it.
        pool->Restore(wrapper);
        return nullptr;
    }
    entry->setLocalPosition(position);
    auto* item = entry->get<LevelItem>();
    // A reused node keeps the component from its earlier use; only a fresh copy may need one
    // added.
    if (!item) item = entry->add<LevelItem>();
    item->Init(std::move(name), parent, position);
    entry->setActive(true);
    // The pool's check asks the entry itself whether it may come back.
    wrapper->SetRestore(item);
    return item;
}
