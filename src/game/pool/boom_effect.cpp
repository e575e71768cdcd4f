#include "game/pool/boom_effect.h"

#include "engine/core/node.h"

void BoomEffect::Init(engine::Node* parent) {
    node().setParent(parent, true);
    restore = false;
    // A burst shown again before its time ran out starts its time afresh.
    cancelCalls();
    callAfter(kShowSeconds, [this] { RestoreTNTEffect(); });
}

void BoomEffect::RestoreTNTEffect() {
    restore = true;
}
