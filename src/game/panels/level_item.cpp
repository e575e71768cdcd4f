#include "game/panels/level_item.h"

#include <utility>

#include "engine/core/node.h"

void LevelItem::Init(std::string name, engine::Node* parent, engine::Vec3 localPosition) {
    engine::Node& self = node();
    self.setName(std::move(name));
    // Placement is set outright below, so the entry keeps its own local rotation instead of
    // taking on the parent's.
    self.setParent(parent, false);
    self.setLocalScale({1, 1, 1});
    self.setLocalPosition(localPosition);
    restore = false;
}
