/*
 * Simulates short-lived particles in world space and draws them as sprites or discs. play() throws
 * the first burst and arms the steady emitting; onFrame() then adds what is due, moves and ages
 * the particles and removes the expired ones. draw() derives size and colour from each particle's
 * age, so it changes no particle. Settings are read live, so changes to gravity, sizes or colours
 * also affect particles already in flight.
 */
#include "engine/render/particle_burst.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/frame_time.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/platform/random.h"
#include "engine/render/json_fields.h"
#include "engine/render/painter.h"
#include "engine/render/sprite_library.h"

namespace engine::render {

namespace {
// More than this a second would only be a slow frame, not a better effect.
constexpr float kMaxRate = 1000;
}  // namespace

void ParticleBurst::setSpritePath(std::string path) {
    sprite_.setPath(std::move(path));
}

void ParticleBurst::emit(Random& random) {
    const Settings& s = settings_;
    Vec2 origin = node().position().xy();
    // The cone is centred on the direction: 90 with a spread of 60 gives angles from 60 to 120
    // degrees.
    float angle = s.direction + random.range(-s.spread * 0.5f, s.spread * 0.5f);
    float speed = random.range(s.minSpeed, s.maxSpeed);
    Particle p;
    p.position = origin;
    // A zero side takes no random number, so the area setting affects how far the random sequence
    // advances.
    if (s.area.x > 0) p.position.x += random.range(-s.area.x, s.area.x);
    if (s.area.y > 0) p.position.y += random.range(-s.area.y, s.area.y);
    p.velocity = Vec2{speed, 0}.rotated(angle);
    // The floor keeps the division by lifetime in draw() away from zero.
    p.lifetime = std::max(random.range(s.minLifetime, s.maxLifetime), 1e-3f);
    particles_.push_back(p);
}

void ParticleBurst::play() {
    Random& random = random_ ? *random_ : world().random();
    particles_.clear();
    // Settings can be changed without configure(), so the count may be negative here; cast
    // unclamped it would ask for an enormous reserve.
    particles_.reserve(static_cast<size_t>(std::max(settings_.count, 0)));
    for (int i = 0; i < settings_.count; ++i) emit(random);
    emitting_ = settings_.rate > 0;
    emitAge_ = 0;
    emitOwed_ = 0;
}

void ParticleBurst::onStart() {
    if (settings_.playOnStart) play();
}

void ParticleBurst::whenEnabled() {
    // Played in its next frame, not now: a pooled effect is switched on first and placed
    // after, and the burst belongs where it was placed.
    if (settings_.playOnEnable) playPending_ = true;
}

void ParticleBurst::onFrame() {
    // Being a flag, it yields one burst however often the node was enabled since the last frame.
    if (playPending_) {
        playPending_ = false;
        play();
    }
    float dt = static_cast<float>(time().delta);
    if (emitting_) {
        emitAge_ += dt;
        // Fractions carry over: at 10 a second, a frame of 0.25 s owes 2.5, so two are made and
        // 0.5 waits. The cap below is at least 1 because a rate of 0.5 would otherwise never reach
        // a whole particle.
        emitOwed_ += settings_.rate * dt;
        Random& random = random_ ? *random_ : world().random();
        // A long frame owes many; a second's worth is plenty to look continuous.
        emitOwed_ = std::min(emitOwed_, std::max(settings_.rate, 1.0f));
        while (emitOwed_ >= 1) {
            emit(random);
            emitOwed_ -= 1;
        }
        // Checked after emitting, so the frame that reaches the duration still makes its share.
        // Particles in flight live on.
        if (settings_.duration > 0 && emitAge_ >= settings_.duration) emitting_ = false;
    }
    if (particles_.empty()) return;
    // Velocity is updated before position, and particles made this frame take the full step too.
    for (Particle& p : particles_) {
        p.velocity += settings_.gravity * dt;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

// The renderer calls this in place of draw() when a run isn't drawn.
void ParticleBurst::prepare(Painter& painter) {
    sprite_.check(painter);
    resolveMaterial(painter);
}

void ParticleBurst::draw(Painter& painter) {
    if (particles_.empty()) return;
    const Sprite* sprite = sprite_.resolve(painter).get();
    Color tint = materialTint(painter);
    const Settings& s = settings_;
    for (const Particle& p : particles_) {
        float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        float size = s.startSize + (s.endSize - s.startSize) * t;
        // Nothing to show, and a negative size would mirror the sprite.
        if (size <= 0) continue;
        Color c = Color::lerp(s.startColor, s.endColor, t) * tint;
        if (sprite) {
            Placement place;
            place.position = p.position;
            // `size` is the width; a tall glint keeps its shape.
            Vec2 art = sprite->pixelSize();
            // Art of 10 by 30 pixels at size 0.2 becomes 0.2 by 0.6 units.
            place.size = {size, art.x > 0 ? size * art.y / art.x : size};
            place.tint = c;
            painter.drawSprite(*sprite, place);
        } else {
            painter.fillCircle(p.position, size * 0.5f, c);
        }
    }
}

void ParticleBurst::configure(const nlohmann::json& data) {
    Drawable::configure(data);
    Settings& s = settings_;
    // A missing or mistyped value leaves the setting as it was, so data can override just some of
    // them.
    auto number = [&](const char* key, float& out) {
        if (auto it = data.find(key); it != data.end() && it->is_number()) out = it->get<float>();
    };
    auto range = [&](const char* key, float& lo, float& hi) {
        if (auto v = vec2Field(data, key)) {
            lo = v->x;
            hi = v->y;
        }
    };
    if (auto it = data.find("count"); it != data.end() && it->is_number_integer()) {
        s.count = std::max(0, it->get<int>());
    }
    range("lifetime", s.minLifetime, s.maxLifetime);
    range("speed", s.minSpeed, s.maxSpeed);
    // Unlike the two pairs above, this one is start and end, so the first may be the larger.
    range("size", s.startSize, s.endSize);
    number("direction", s.direction);
    number("spread", s.spread);
    if (auto g = vec2Field(data, "gravity")) s.gravity = *g;
    if (auto c = colorField(data, "startColor")) s.startColor = *c;
    if (auto c = colorField(data, "endColor")) s.endColor = *c;
    if (auto it = data.find("sprite"); it != data.end() && it->is_string()) {
        setSpritePath(it->get<std::string>());
    }
    if (auto it = data.find("playOnStart"); it != data.end() && it->is_boolean()) {
        s.playOnStart = it->get<bool>();
    }
    if (auto it = data.find("playOnEnable"); it != data.end() && it->is_boolean()) {
        s.playOnEnable = it->get<bool>();
    }
    number("rate", s.rate);
    // Applies to whatever rate is now set, even if the data had none; setSettings() doesn't clamp.
    s.rate = std::clamp(s.rate, 0.0f, kMaxRate);
    number("duration", s.duration);
    if (auto a = vec2Field(data, "area")) s.area = {std::max(a->x, 0.0f), std::max(a->y, 0.0f)};
}

}  // namespace engine::render
