#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/drawable.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_slot.h"

namespace engine {
class Random;
}

namespace engine::render {

// A puff of small dots (or sprites): play() throws `count` of them out at once from the
// node in a cone, gravity pulls them, and each fades and shrinks until its time is up.
// With a `rate` it keeps emitting that many a second as well, for `duration` seconds or,
// when that is 0, until stopped: sparkles and glints rather than a single puff.
// Particles live in world space, so moving the node afterwards leaves them behind.
class ParticleBurst : public Drawable {
  public:
    struct Settings {
        int count = 16;
        float minLifetime = 0.5f, maxLifetime = 0.9f;  // seconds
        float minSpeed = 1.5f, maxSpeed = 3.5f;        // world units a second
        float direction = 90;                          // degrees, counter-clockwise from +x
        float spread = 60;                             // full width of the cone, degrees
        Vec2 gravity{0, -9.8f};
        float startSize = 0.16f, endSize = 0;  // diameter in world units
        Color startColor = Color::white();
        Color endColor = Color::white().withAlpha(0);
        bool playOnStart = false;
        // Plays each time the node is switched on: pooled effects shown again and again.
        bool playOnEnable = false;
        float rate = 0;      // particles a second after the first burst
        float duration = 0;  // seconds of emitting at `rate`; 0 = until stopped
        Vec2 area{0, 0};     // half width and height of the box particles start in
    };
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
    };

    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }
    void setSettings(const Settings& s) { settings_ = s; }
    // Draws each particle as this sprite instead of a dot; loaded at the next draw.
    void setSpritePath(std::string path);

    // The source of randomness; the world's unless set.
    void setRandom(Random* random) { random_ = random; }

    // Starts a new burst (a running one is replaced) and, with a rate, the emitting.
    void play();
    void stop() {
        particles_.clear();
        emitting_ = false;
    }
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }

    void draw(Painter& painter) override;
    void prepare(Painter& painter) override;
    // "count", "lifetime" [min, max], "speed" [min, max], "direction", "spread",
    // "gravity" [x, y], "size" [start, end], "startColor", "endColor", "sprite" (a path),
    // "playOnStart", "playOnEnable", "rate", "duration", "area" [half width, half height],
    // and the shared drawable fields.
    void configure(const nlohmann::json& data) override;

  protected:
    void onStart() override;
    void whenEnabled() override;
    void onFrame() override;

  private:
    void emit(Random& random);

    Settings settings_;
    std::vector<Particle> particles_;
    Random* random_ = nullptr;
    bool playPending_ = false;
    bool emitting_ = false;
    float emitAge_ = 0;
    float emitOwed_ = 0;  // particles due but not yet made, a fraction of one
    SpriteSlot sprite_;
};

}  // namespace engine::render
