/*
 * Pushes touching bodies along a direction worked out once at start, and spins up to three wheel
 * nodes each frame.
 */
#include "game/level/conveyor.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/physics/body.h"

void Conveyor::configure(const nlohmann::json& data) {
    wheelSpeed = data.value("wheelSpeed", wheelSpeed);
    rotateSpeed = data.value("rotateSpeed", rotateSpeed);
    glassRotateSpeed = data.value("glassRotateSpeed", glassRotateSpeed);
}

void Conveyor::onCreate() {
    left = node().find("Left");
    right = node().find("Right");
    middle = node().find("Middle");
}

void Conveyor::onStart() {
    // The flipped signs cancel the minus in PushFor: a configured 10 becomes -10 here, and at
    // rotation 0 the push is (1, 0) * 10.
    wheelSpeed = -wheelSpeed;
    rotateSpeed = -rotateSpeed;
    glassRotateSpeed = -glassRotateSpeed;
    // Degrees to radians. Turning the belt later doesn't change the push.
    float z = node().localRotation() * 3.14159265358979f / 180.0f;
    afterTheRotation = {std::cos(z), -std::sin(z), 0};
}

void Conveyor::onFrame() {
    float turn = static_cast<float>(time().delta) * wheelSpeed;
    for (engine::Node* wheel : {left, right, middle}) {
        // Any of the three wheels may be missing.
        if (wheel) wheel->setLocalRotation(wheel->localRotation() + turn);
    }
}

engine::Vec2 Conveyor::PushFor(const engine::Node& touching) const {
    float k = touching.name() == "Glass" ? glassRotateSpeed : rotateSpeed;
    return afterTheRotation.xy() * -k;
}

void Conveyor::onContactStay(const engine::physics::Contact& contact) {
    if (engine::physics::Body* body = contact.otherBody())
        body->addForce(PushFor(contact.otherNode()));
}
