/*
 * Reacts to what a water drop touches by comparing the other node's tag, and so moves the drop
 * between liquid, ice and steam. Contacts drive the changes, while the physics step shrinks a drop
 * once its gas flag is set. That flag also makes new contacts do nothing.
 */
#include "game/level/dynamic_particle.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/platform/random.h"
#include "engine/render/sprite_view.h"
#include "game/core/player_system.h"
#include "game/level/obstacle.h"
#include "game/pool/boom_effect_factory.h"
#include "game/services/audio_manager.h"

void DynamicParticle::configure(const nlohmann::json& data) {
    Component::configure(data);
    particleLifeTime = data.value("particleLifeTime", particleLifeTime);
}

void DynamicParticle::onCreate() {
    sprite = node().get<engine::render::SpriteView>();
    cicleCollider = node().get<engine::physics::CircleCollider>();
}

void DynamicParticle::onStep() {
    ScaleDown();
}

void DynamicParticle::ScaleDown() {
    if (!gas) return;
    // With a life time of 1, a drop 0.25 seconds into steam has scale 0.75, and at 1 second it
    // reaches 0 and is destroyed. The life time is a divisor, so it must be above zero.
    scaleValue = 1 - static_cast<float>(world().time().time - startTime) / particleLifeTime;
    if (scaleValue <= 0) {
        node().destroy();
        return;
    }
    node().setLocalScale({scaleValue, scaleValue, 0});
}

void DynamicParticle::PlayCollisionSound() {
    // The counter belongs to PlayerSystem, not to one drop, so a sound from any drop silences the
    // others.
    if (PlayerSystem::CollisionObstacleTime <= kCollisionSoundGap) return;
    PlayerSystem::CollisionObstacleTime = 0;
    AudioManager::GetInstance()->SoundPlay(AudioClips::Collision);
}

void DynamicParticle::Evaporate() {
    startTime = static_cast<float>(world().time().time);
    gas = true;
    node().setActive(false);
    if (BoomEffectFactory* boom = BoomEffectFactory::Instance) {
        // The effect is placed in the factory node's local space, hence the conversion from world
        // position.
        engine::Vec2 at = boom->node().inverseTransformPoint(node().position().xy());
        boom->CreateBoomEffect({at.x, at.y, 0});
    }
    AudioManager::GetInstance()->SoundPlay(
        AudioClips::Break(world().random().range(1, AudioClips::BreakCount + 1)));
}

void DynamicParticle::Freeze() {
    if (sprite) {
        sprite->setSpritePath(kIceSprite);
        sprite->setColor(engine::Color::white());
        sprite->setEnabled(true);
    }
    if (cicleCollider) {
        cicleCollider->setEnabled(false);
        cicleCollider->setRadius(kIceRadius);
    }
    // The cube keeps a frozen drop solid, so it lies where it froze and freezes others.
    if (auto* cube = node().get<engine::physics::BoxCollider>()) cube->setEnabled(true);
    // Contacts go by tag, so this is what makes the next drop freeze. A frozen drop still
    // evaporates on "Hot".
    node().setTag("Ice");
}

void DynamicParticle::onContactBegin(const engine::physics::Contact& contact) {
    if (gas) return;
    const std::string& tag = contact.otherNode().tag();
    if (tag == "Hot") {
        Evaporate();
    } else if (tag == "Ice") {
        Freeze();
        PlayCollisionSound();
    } else if (tag == "Obstacle") {
        if (auto* obstacle = contact.otherNode().get<Obstacle>()) obstacle->SetHit();
        PlayCollisionSound();
    }
}

void DynamicParticle::onContactEnd(const engine::physics::Contact& contact) {
    if (contact.otherNode().tag() != "Obstacle") return;
    if (auto* obstacle = contact.otherNode().get<Obstacle>()) obstacle->SetLeave();
}
