#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

// Movers, rotators and scalers that swing level parts on sine (or tangent) waves of the
// time since the level was loaded, one wave per axis. Frequencies are radians per second.
// Nodes turn only about z here, so rotation waves use the z values of their vectors.

class TrignometricMovement : public engine::Component {
  public:
    void configure(const nlohmann::json& data) override;
    engine::Vec3 Distance;
    engine::Vec3 MovementFrequency;
    engine::Vec3 Moveposition;
    engine::Vec3 startPosition;
    bool circular = false;

  protected:
    void onStart() override;
    void onFrame() override;
};

class TrignometricTanMovement : public engine::Component {
  public:
    void configure(const nlohmann::json& data) override;
    engine::Vec3 Distance;
    engine::Vec3 MovementFrequency;
    engine::Vec3 Moveposition;
    engine::Vec3 startPosition;
    bool circular = false;

  protected:
    void onStart() override;
    void onFrame() override;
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
