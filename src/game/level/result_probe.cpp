/*
 * Finds a result panel by node name under the current UIManager and returns it only while it is
 * active in the hierarchy.
 */
#include "game/level/result_probe.h"

#include "engine/core/node.h"
#include "game/level/settlement_panel.h"
#include "game/level/supplement_stars_panel.h"
#include "game/ui/ui_manager.h"

namespace {
template <typename T>
T* OpenPanel() {
    UIManager* registry = UIManager::Current;
    // The static pointer may still refer to a destroyed manager, so it is checked before its node
    // is used.
    if (!registry || registry->isDestroyed()) return nullptr;
    engine::Node* node = registry->node().find(T::TypeName);
    if (!node || node->isDestroyed() || !node->activeInHierarchy()) return nullptr;
    return node->get<T>();
}
}  // namespace

SupplementStarsPanel* OpenResultOffer() {
    return OpenPanel<SupplementStarsPanel>();
}

SettlementPanel* OpenResultPanel() {
    return OpenPanel<SettlementPanel>();
}
