/*
 * Moves, turns or scales a node by adding a wave of the scene time to the value the node had at
 * its start. Each component reads its amplitudes and frequencies in configure, stores the starting
 * value in onStart and writes start plus wave in onFrame. Because each frame is computed from the
 * start and not from the previous frame, no error builds up, but other changes to the same
 * property are overwritten.
 */
#include "game/level/trignometric.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "engine/core/world.h"

namespace {

// Callers pass the field's current value as the fallback, so an absent key leaves it alone.
engine::Vec3 readVec3(const nlohmann::json& data, const char* key, engine::Vec3 fallback) {
    auto v = data.find(key);
    if (v == data.end()) return fallback;
    if (!v->is_array() || v->size() < 2 || v->size() > 3) {
        throw std::invalid_argument(std::string("\"") + key + "\" must be [x, y] or [x, y, z]");
    }
    return {(*v)[0].get<float>(), (*v)[1].get<float>(),
            v->size() == 3 ? (*v)[2].get<float>() : 0.0f};
}

float since(const engine::Component& c) {
    return static_cast<float>(c.world().timeSinceSceneLoad());
}

// One wave per axis: f(t * frequency) * amount.
template <typename Wave>
engine::Vec3 wave(engine::Vec3 frequency, engine::Vec3 amount, float t, Wave f) {
    // With a frequency of 2 and an amount of 3, the sine reaches its peak of +3 at t = 0.785,
    // where the angle is about 1.57.
    return {f(0, t * frequency.x) * amount.x, f(1, t * frequency.y) * amount.y,
            f(2, t * frequency.z) * amount.z};
}

}  // namespace

void TrignometricMover::configure(const nlohmann::json& data) {
    Distance = readVec3(data, "Distance", Distance);
    MovementFrequency = readVec3(data, "MovementFrequency", MovementFrequency);
    circular = data.value("circular", circular);
}

void TrignometricMover::onStart() {
    startPosition = node().localPosition();
}

void TrignometricMover::onFrame() {
    Moveposition = startPosition + wave(MovementFrequency, Distance, since(*this),
                                        [this](int axis, float a) { return Wave(axis, a); });
    node().setLocalPosition(Moveposition);
}

float TrignometricMovement::Wave(int axis, float angle) const {
    // The cosine is 1 at time zero, so a circular mover begins Distance.y away from its start
    // position.
    return axis == 1 && circular ? std::cos(angle) : std::sin(angle);
}

// The tangent has no bound: near a quarter turn the offset grows far beyond Distance, then returns
// from the opposite side.
float TrignometricTanMovement::Wave(int, float angle) const {
    return std::tan(angle);
}

void TrignometricRotation::configure(const nlohmann::json& data) {
    AngleLimit = readVec3(data, "AngleLimit", AngleLimit);
    RotationFrequency = readVec3(data, "RotationFrequency", RotationFrequency);
}

void TrignometricRotation::onStart() {
    StartRotation = {0, 0, node().localRotation()};
}

void TrignometricRotation::onFrame() {
    // With no amplitude or no frequency the rotation is not written at all, which leaves the node
    // free to be turned by something else.
    if (AngleLimit == engine::Vec3{} || RotationFrequency == engine::Vec3{}) return;
    FinalRotation = StartRotation + wave(RotationFrequency, AngleLimit, since(*this),
                                         [](int, float a) { return std::sin(a); });
    node().setLocalRotation(FinalRotation.z);
}

void TrignometricScale::configure(const nlohmann::json& data) {
    ScaleLimit = readVec3(data, "ScaleLimit", ScaleLimit);
    ScaleFrequency = readVec3(data, "ScaleFrequency", ScaleFrequency);
}

void TrignometricScale::onStart() {
    StartRotation = node().localScale();
}

void TrignometricScale::onFrame() {
    FinalScale = StartRotation + wave(ScaleFrequency, ScaleLimit, since(*this),
                                      [](int, float a) { return std::sin(a); });
    node().setLocalScale(FinalScale);
}
