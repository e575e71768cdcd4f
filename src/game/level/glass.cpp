#include "game/level/glass.h"

#include "engine/core/node.h"
#include "game/level/glass_fill.h"
#include "game/level/obstacle.h"

void Glass::onCreate() {
    if (engine::Node* line = node().find("Line")) glassFill = line->get<GlassFill>();
}

Obstacle* Glass::pressable(const engine::physics::Contact& contact) {
    if (isHit || !glassFill || glassFill->triggerCount <= 0) return nullptr;
    if (contact.otherNode().tag() != "Obstacle") return nullptr;
    isHit = true;
    return contact.otherNode().get<Obstacle>();
}

void Glass::onContactStay(const engine::physics::Contact& contact) {
    if (Obstacle* stick = pressable(contact)) stick->SetGlassHit();
}

// A touch that ends before a step of pressing (the glass bounced off) lets the stick rise.
void Glass::onContactEnd(const engine::physics::Contact& contact) {
    if (Obstacle* stick = pressable(contact)) stick->SetLeaveGlass();
}
