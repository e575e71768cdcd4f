/*
 * Shows burst effects using nodes borrowed from the pool component on the same node. Each call
 * takes a wrapper, places its node, restarts the burst's timer and hands the burst to the wrapper
 * as checker. From then on the pool takes it back by itself.
 */
#include "game/pool/boom_effect_factory.h"

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "game/pool/boom_effect.h"
#include "game/pool/stage/stage_auto_restore_object_pool.h"

using Com::ObjectPool::Pool::Stage::StageAutoRestoreObjectPool;

void BoomEffectFactory::onCreate() {
    Instance = this;
    pool = node().get<StageAutoRestoreObjectPool>();
    if (!pool) {
        world().log().error(node().path() +
                            ": BoomEffectFactory needs a StageAutoRestoreObjectPool beside it");
    }
}

BoomEffect* BoomEffectFactory::CreateBoomEffect(engine::Vec3 position) {
    if (!pool) return nullptr;
    auto wrapper = pool->Take();
    engine::Node* effect = wrapper ? wrapper->Get().get() : nullptr;
    if (!effect) {
        // Nothing was made (the loader named the missing template); stop counting it.
        pool->Restore(wrapper);
        return nullptr;
    }
    effect->setLocalPosition(position);
    auto* boom = effect->get<BoomEffect>();
    if (!boom) boom = effect->add<BoomEffect>();
    // A reused burst still answers true from its last showing; Init clears that, or the next check
    // would take it back at once.
    boom->Init(&node());
    effect->setActive(true);
    wrapper->SetRestore(boom);
    return boom;
}
