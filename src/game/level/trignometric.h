#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

// Movers, rotators and scalers that swing level parts on sine (or tangent) waves of the
// time since the level was loaded, one wave per axis. Frequencies are radians per second.
// Nodes turn only about z here, so rotation waves use the z values of their vectors.

// The two movers share their fields and differ in the wave they follow.
class TrignometricMover : public engine::Component {
  public:
    void configure(const nlohmann::json& data) override;
    engine::Vec3 Distance;
    engine::Vec3 MovementFrequency;
    engine::Vec3 Moveposition;
    engine::Vec3 startPosition;
    bool circular = false;

  protected:
    virtual float Wave(int axis, float angle) const = 0;
    void onStart() override;
    void onFrame() override;
};

class TrignometricMovement : public TrignometricMover {
  protected:
    // x and z follow a sine; y a cosine when circular, so the path closes into a loop.
    float Wave(int axis, float angle) const override;
};

class TrignometricTanMovement : public TrignometricMover {
  protected:
    float Wave(int axis, float angle) const override;
};

class TrignometricRotation : public engine::Component {
  public:
    void configure(const nlohmann::json& data) override;
    engine::Vec3 AngleLimit;
    engine::Vec3 RotationFrequency;
    engine::Vec3 FinalRotation;
    engine::Vec3 StartRotation;

  protected:
    void onStart() override;
    void onFrame() override;
};

class TrignometricScale : public engine::Component {
  public:
    void configure(const nlohmann::json& data) override;
    engine::Vec3 ScaleLimit;
    engine::Vec3 ScaleFrequency;
    engine::Vec3 FinalScale;
    engine::Vec3 StartRotation;  // holds the start scale

  protected:
    void onStart() override;
    void onFrame() override;
};
