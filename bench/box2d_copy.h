#pragma once

#include <cstdint>
#include <functional>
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
        // Box2D has none; a layer over it may bound a body's speed at the start of each
        // step (0 = no bound), and Box2D alone then does the same.
        float topSpeed = 0;
        std::vector<Fixture> fixtures;  // in creation order
    };

    b2Vec2 gravity{0, 0};
    bool allowSleeping = true, warmStarting = true, continuous = true, subStepping = false;
    std::vector<Body> bodies;  // in creation order

    // `topSpeed` tells each body's bound, in Box2D's lengths a second.
    static Box2dCopy of(const b2World& world,
                        const std::function<float(const b2Body&)>& topSpeed = {});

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

// The same, on average over the steps of a run.
struct BusyAverage {
    double pairs = 0, touching = 0, awake = 0;
    void add(const Busy& busy);
    void divide(uint64_t steps);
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

    size_t steps() const { return continuous_.size(); }
    // Before step `step` (from 0) of the copy.
    void drive(const std::vector<b2Body*>& copies, size_t step, float dt) const;
    // Whether the original ran that step with continuous collision (our layer decides
    // each step); past the recording, Box2D's default.
    bool continuousAt(size_t step) const { return step >= steps() || continuous_[step]; }
    // The share of the recorded steps that ran it.
    double continuousShare() const;

  private:
    struct Pose {
        b2Vec2 position;
        float angle;
    };
    std::vector<const b2Body*> bodies_;
    std::vector<Pose> last_;
    std::vector<Pose> poses_;       // bodies_.size() per step
    std::vector<char> continuous_;  // one per step
};

// Box2D alone: a world built from `copy`, stepped `steps` times by `dt` seconds, its
// kinematic bodies driven along `path`. The time covers the steps and the driving only.
struct RawSteps {
    double seconds = 0;
    BusyAverage busy;  // when counted
};
RawSteps stepCopy(const Box2dCopy& copy, const KinematicPath& path, uint64_t steps, float dt,
                  int velocityIterations, int positionIterations, bool countBusy);

}  // namespace bench
