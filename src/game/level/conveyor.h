#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/contact.h"

namespace engine {
class Node;
}

// A belt that pushes whatever lies on it along its own direction and turns its wheels.
class Conveyor : public engine::Component, public engine::physics::ContactStayListener {
  public:
    void configure(const nlohmann::json& data) override;

    engine::Node* left = nullptr;
    engine::Node* right = nullptr;
    engine::Node* middle = nullptr;
    engine::Vec3 afterTheRotation;
    float wheelSpeed = 180;
    float rotateSpeed = 10;
    float glassRotateSpeed = 10;

    // The push a touching body gets in one physics step.
    engine::Vec2 PushFor(const engine::Node& touching) const;

  protected:
    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onContactStay(const engine::physics::Contact& contact) override;
};
