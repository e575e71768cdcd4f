#pragma once

#include "engine/core/component.h"
#include "engine/physics/contact.h"

namespace engine::render {
class SpriteView;
}
namespace engine::physics {
class CircleCollider;
}

// One drop of water: freezes on ice, turns to steam on hot things, rings obstacles it
// hits, and shrinks away once it is steam.
class DynamicParticle : public engine::Component, public engine::physics::ContactListener {
  public:
    static constexpr const char* kIceSprite = "Sprites/Ice";
    static constexpr float kIceRadius = 0.065f;
    // The whole level shares one collision sound per this many seconds.
    static constexpr float kCollisionSoundGap = 0.15f;

    float particleLifeTime = 1.0f;
    float startTime = 0;
    float scaleValue = 0;
    bool gas = false;
    engine::render::SpriteView* sprite = nullptr;
    engine::physics::CircleCollider* cicleCollider = nullptr;

    // While steam: shrinks with the time since it turned, and goes at zero.
    void ScaleDown();
    void Freeze();
    void Evaporate();
    // "collision", at most once per gap across the level.
    static void PlayCollisionSound();

    void configure(const nlohmann::json& data) override;

  protected:
    void onCreate() override;
    void onStep() override;
    void onContactBegin(const engine::physics::Contact& contact) override;
    void onContactEnd(const engine::physics::Contact& contact) override;
};
