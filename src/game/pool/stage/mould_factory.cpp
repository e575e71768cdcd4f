#include "game/pool/stage/mould_factory.h"

#include <utility>

#include "engine/core/world.h"

namespace Com::ObjectPool::Pool::Stage {

MouldFactory::MouldFactory(engine::World& world, std::string mould, engine::NodeRef parent)
    : world(world), mould(std::move(mould)), parent(std::move(parent)) {}

engine::NodeRef MouldFactory::CreateObject(bool doActive) {
    // An empty mould was reported once when the pool was made; asking the loader would
    // repeat that for every copy.
    if (mould.empty()) return {};
    engine::Node* copy = world.instantiate(mould);
    if (!copy) return {};
    if (engine::Node* home = parent.get()) copy->setParent(home, true);
    copy->setLocalPosition({0, 0, 0});
    copy->setActive(doActive);
    return copy->ref();
}

void MouldFactory::DestroyObject(engine::NodeRef object) {
    if (engine::Node* n = object.get()) n->destroy();
}

void MouldFactory::ActivateObject(engine::NodeRef object) {
    if (engine::Node* n = object.get()) n->setActive(true);
}

void MouldFactory::UnActivateObject(engine::NodeRef object) {
    if (engine::Node* n = object.get()) n->setActive(false);
}

bool MouldFactory::IsGone(const engine::NodeRef& object) const {
    // Destroyed this frame counts too: it is freed at the end of the frame.
    engine::Node* n = object.get();
    return !n || n->isDestroyed();
}

}  // namespace Com::ObjectPool::Pool::Stage
