#pragma once

#include <memory>
#include <variant>
#include <vector>

#include <box2d/box2d.h>

namespace bench {

// The bodies of a running Box2D world, copied out so that a second world can start from
// the very same situation: body types, poses, velocities, flags and masses as they are at
// the moment of the copy, and every fixture's shape, material and filter.
struct Box2dCopy {
    struct Chain {
        std::vector<b2Vec2> vertices;
        b2Vec2 previous, next;
    };
    struct Fixture {
        std::variant<b2CircleShape, b2PolygonShape, b2EdgeShape, Chain> shape;
        float friction = 0, restitution = 0, restitutionThreshold = 0, density = 0;
        bool sensor = false;
        b2Filter filter;
    };
    struct Body {
        b2BodyDef def;
        b2MassData mass{};
        std::vector<Fixture> fixtures;  // in creation order
    };

    b2Vec2 gravity{0, 0};
    bool allowSleeping = true, warmStarting = true, continuous = true, subStepping = false;
    std::vector<Body> bodies;  // in creation order

    static Box2dCopy of(const b2World& world);

    // A new world with these bodies, created in the same order so that Box2D walks them
    // as the original does. `kinematic` gets the kinematic bodies in copy order.
    std::unique_ptr<b2World> build(std::vector<b2Body*>* kinematic = nullptr) const;

    size_t count(b2BodyType type) const;
    size_t fixtureCount() const;
};

// What a world is busy with after a step: pairs of fixtures whose boxes overlap (Box2D's
// contacts), the pairs of them touching, dynamic bodies awake.
struct Busy {
    long pairs = 0;
    long touching = 0;
    long awake = 0;
    static Busy of(const b2World& world);
};

// Where the kinematic bodies of the original world were after each step, so the copy can
// drive its own along the same path: each step a kinematic body gets the velocity that
// takes it to the recorded pose, as our physics layer does for a node moved by code.
class KinematicPath {
  public:
    // Remembers which bodies to follow: the kinematic ones, in the order of the copy.
    void follow(const b2World& world);
    // After a step of the original world.
    void record(const b2World& world);

    size_t steps() const { return bodies_.empty() ? 0 : poses_.size() / bodies_.size(); }
    // Before step `step` (from 0) of the copy.
    void drive(const std::vector<b2Body*>& copies, size_t step, float dt) const;

  private:
    struct Pose {
        b2Vec2 position;
        float angle;
    };
    std::vector<const b2Body*> bodies_;
    std::vector<Pose> last_;
    std::vector<Pose> poses_;  // bodies_.size() per step
};

}  // namespace bench
