#pragma once

#include <functional>
#include <string>
#include <vector>

#include "../test_world.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"

namespace testing_support {

// A world with physics in it. The physics world is declared first so that it outlives the
// world, as in the app: the components' last hooks still find it.
struct PhysicsScene {
    engine::physics::PhysicsWorld physics;
    TestWorld t;

    PhysicsScene() {
        engine::physics::registerPhysicsComponents(t.registry);
        t.world->addSystem(&physics);
    }

    // Exactly one fixed step per frame.
    void steps(int n) { t.frames(n, engine::FrameTime::kFixedStep); }

    engine::Node* staticBox(const std::string& name, engine::Vec2 at, engine::Vec2 size,
                            int layer = 0) {
        engine::Node* n = t.world->createNode(name);
        n->setLayer(layer);
        n->setPosition({at});
        n->add<engine::physics::BoxCollider>()->setSize(size);
        return n;
    }

    engine::Node* ball(const std::string& name, engine::Vec2 at, float radius, int layer = 0) {
        engine::Node* n = t.world->createNode(name);
        n->setLayer(layer);
        n->setPosition({at});
        n->add<engine::physics::Body>();
        n->add<engine::physics::CircleCollider>()->setRadius(radius);
        return n;
    }
};

// Counts what a node hears and lets a test act from inside a handler.
class Recorder : public engine::Component, public engine::physics::ContactStayListener {
  public:
    int begins = 0, stays = 0, ends = 0;
    int triggerBegins = 0, triggerStays = 0, triggerEnds = 0;
    std::vector<engine::Vec2> normals, points;
    std::vector<std::string> others;  // node names, in order of begins
    std::function<void(const engine::physics::Contact&)> onBegin;
    std::function<void(engine::physics::Collider&)> onTrigger;

    void onContactBegin(const engine::physics::Contact& c) override {
        ++begins;
        normals.push_back(c.normal);
        points.push_back(c.point);
        others.push_back(c.otherNode().name());
        if (onBegin) onBegin(c);
    }
    void onContactStay(const engine::physics::Contact&) override { ++stays; }
    void onContactEnd(const engine::physics::Contact&) override { ++ends; }
    void onTriggerBegin(engine::physics::Collider& other) override {
        ++triggerBegins;
        others.push_back(other.node().name());
        if (onTrigger) onTrigger(other);
    }
    void onTriggerStay(engine::physics::Collider&) override { ++triggerStays; }
    void onTriggerEnd(engine::physics::Collider&) override { ++triggerEnds; }
};

}  // namespace testing_support
