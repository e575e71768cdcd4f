/*
 * Copies a live Box2D world into plain values, rebuilds worlds from that copy, and steps one of
 * them under a clock while replaying recorded motion. Bodies are matched by position, not by
 * pointer: Box2dCopy::of, Box2dCopy::build and KinematicPath::follow all go oldest first, so the
 * nth kinematic body means the same one in each. For that to hold, the copy and follow must see
 * the source world at the same moment. record then runs once per source step, and stepCopy later
 * reads those poses back by step index.
 */
#include "box2d_copy.h"

#include <algorithm>
#include <chrono>

namespace bench {
namespace {

// Box2D puts new bodies and fixtures at the head of its lists.
template <typename T>
std::vector<const T*> inCreationOrder(const T* head) {
    std::vector<const T*> out;
    // Bodies created A, B, C are linked C, B, A, and the reversal restores A, B, C. A null head
    // gives an empty vector. The pointers are borrowed from the world.
    for (const T* item = head; item; item = item->GetNext()) out.push_back(item);
    std::reverse(out.begin(), out.end());
    return out;
}

Box2dCopy::Fixture copyFixture(const b2Fixture& f) {
    Box2dCopy::Fixture out;
    const b2Shape* shape = f.GetShape();
    switch (shape->GetType()) {
        case b2Shape::e_circle:
            out.shape = *static_cast<const b2CircleShape*>(shape);
            break;
        case b2Shape::e_polygon:
            out.shape = *static_cast<const b2PolygonShape*>(shape);
            break;
        case b2Shape::e_edge:
            out.shape = *static_cast<const b2EdgeShape*>(shape);
            break;
        case b2Shape::e_chain:
        default: {
            // A b2ChainShape owns a heap array that its destructor frees, so the vertices are
            // copied out instead of the shape object. A closed loop survives this too: Box2D
            // stores its first vertex again at the end, so a loop of 4 corners arrives here as 5
            // vertices with its neighbours already set.
            auto* chain = static_cast<const b2ChainShape*>(shape);
            Box2dCopy::Chain c;
            c.vertices.assign(chain->m_vertices, chain->m_vertices + chain->m_count);
            c.previous = chain->m_prevVertex;
            c.next = chain->m_nextVertex;
            out.shape = std::move(c);
            break;
        }
    }
    out.friction = f.GetFriction();
    out.restitution = f.GetRestitution();
    out.restitutionThreshold = f.GetRestitutionThreshold();
    out.density = f.GetDensity();
    out.sensor = f.IsSensor();
    out.filter = f.GetFilterData();
    return out;
}

}  // namespace

// The result keeps no pointers into `world`, so it may outlive it.
Box2dCopy Box2dCopy::of(const b2World& world, const std::function<float(const b2Body&)>& topSpeed) {
    Box2dCopy copy;
    copy.gravity = world.GetGravity();
    copy.allowSleeping = world.GetAllowSleeping();
    copy.warmStarting = world.GetWarmStarting();
    copy.continuous = world.GetContinuousPhysics();
    copy.subStepping = world.GetSubStepping();
    for (const b2Body* b : inCreationOrder(world.GetBodyList())) {
        Body body;
        b2BodyDef& d = body.def;
        d.type = b->GetType();
        d.position = b->GetPosition();
        d.angle = b->GetAngle();
        d.linearVelocity = b->GetLinearVelocity();
        d.angularVelocity = b->GetAngularVelocity();
        d.linearDamping = b->GetLinearDamping();
        d.angularDamping = b->GetAngularDamping();
        d.allowSleep = b->IsSleepingAllowed();
        d.awake = b->IsAwake();
        d.fixedRotation = b->IsFixedRotation();
        d.bullet = b->IsBullet();
        d.enabled = b->IsEnabled();
        d.gravityScale = b->GetGravityScale();
        // The inertia given here is about the body's origin, which is also what SetMassData takes,
        // so build can hand the struct back unchanged.
        b->GetMassData(&body.mass);
        if (topSpeed) body.topSpeed = topSpeed(*b);
        for (const b2Fixture* f : inCreationOrder(b->GetFixtureList()))
            body.fixtures.push_back(copyFixture(*f));
        copy.bodies.push_back(std::move(body));
    }
    return copy;
}

// The caller owns the world, and the pointers put in `kinematic` last only as long as it does.
std::unique_ptr<b2World> Box2dCopy::build(std::vector<b2Body*>* kinematic) const {
    auto world = std::make_unique<b2World>(gravity);
    world->SetAllowSleeping(allowSleeping);
    world->SetWarmStarting(warmStarting);
    world->SetContinuousPhysics(continuous);
    world->SetSubStepping(subStepping);
    if (kinematic) kinematic->clear();
    for (const Body& body : bodies) {
        b2Body* b = world->CreateBody(&body.def);
        for (const Fixture& f : body.fixtures) {
            b2FixtureDef def;
            // Declared outside the branch because def.shape points at it until CreateFixture has
            // run.
            b2ChainShape chain;
            if (auto* c = std::get_if<Chain>(&f.shape)) {
                chain.CreateChain(c->vertices.data(), static_cast<int32>(c->vertices.size()),
                                  c->previous, c->next);
                def.shape = &chain;
            } else {
                def.shape = std::visit(
                    [](const auto& s) -> const b2Shape* {
                        // std::visit needs a result for every alternative, so Chain gets a branch
                        // although the test above has already handled it.
                        if constexpr (std::is_same_v<std::decay_t<decltype(s)>, Chain>) {
                            return nullptr;
                        } else {
                            return &s;
                        }
                    },
                    f.shape);
            }
            def.friction = f.friction;
            def.restitution = f.restitution;
            def.restitutionThreshold = f.restitutionThreshold;
            def.density = f.density;
            def.isSensor = f.sensor;
            def.filter = f.filter;
            // CreateFixture clones the shape, so `chain` may die with this iteration. A fixture
            // with density also makes Box2D recompute the body's mass, so the copied mass has to
            // be set after this loop.
            b->CreateFixture(&def);
        }
        // The original's mass may be set by hand rather than from density.
        if (body.def.type == b2_dynamicBody) b->SetMassData(&body.mass);
        if (kinematic && body.def.type == b2_kinematicBody) kinematic->push_back(b);
    }
    return world;
}

size_t Box2dCopy::count(b2BodyType type) const {
    return static_cast<size_t>(std::count_if(bodies.begin(), bodies.end(),
                                             [type](const Body& b) { return b.def.type == type; }));
}

size_t Box2dCopy::fixtureCount() const {
    size_t n = 0;
    for (const Body& b : bodies) n += b.fixtures.size();
    return n;
}

Busy Busy::of(const b2World& world) {
    Busy busy;
    for (const b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
        ++busy.pairs;
        if (c->IsTouching()) ++busy.touching;
    }
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() == b2_dynamicBody && b->IsAwake()) ++busy.awake;
    }
    return busy;
}

void KinematicPath::follow(const b2World& world) {
    // Clearing everything lets one path be reused for a new recording. Seeding last_ with the
    // current poses gives each body a pose even if it is gone before the first record.
    bodies_.clear();
    last_.clear();
    poses_.clear();
    continuous_.clear();
    for (const b2Body* b : inCreationOrder(world.GetBodyList())) {
        if (b->GetType() != b2_kinematicBody) continue;
        bodies_.push_back(b);
        last_.push_back({b->GetPosition(), b->GetAngle()});
    }
}

void KinematicPath::record(const b2World& world) {
    // Only bodies still in the world are read; one that is gone keeps its last pose.
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() != b2_kinematicBody) continue;
        // Stored pointers are only compared, since a followed body may have been destroyed.
        // Kinematic bodies created after follow are not found and so are ignored.
        auto it = std::find(bodies_.begin(), bodies_.end(), b);
        if (it != bodies_.end()) last_[it - bodies_.begin()] = {b->GetPosition(), b->GetAngle()};
    }
    // Each step appends one block in bodies_ order: with 3 bodies, step 2 occupies entries 6 to 8.
    poses_.insert(poses_.end(), last_.begin(), last_.end());
    continuous_.push_back(world.GetContinuousPhysics());
}

double KinematicPath::continuousShare() const {
    if (continuous_.empty()) return 0;
    return static_cast<double>(std::count(continuous_.begin(), continuous_.end(), 1)) /
           static_cast<double>(continuous_.size());
}

void KinematicPath::drive(const std::vector<b2Body*>& copies, size_t step, float dt) const {
    // Past the recording nothing is set, so the bodies keep the velocities they last had. With no
    // bodies followed, poses_ is empty and must not be indexed.
    if (bodies_.empty() || step >= steps()) return;
    const Pose* target = &poses_[step * bodies_.size()];
    size_t n = std::min(copies.size(), bodies_.size());
    for (size_t i = 0; i < n; ++i) {
        b2Body* b = copies[i];
        // The gap is measured from where the copy is now, so small errors do not add up over
        // steps. From 0.9 to a recorded 1.0 with dt 0.02, the velocity is 5, which covers 0.1 in
        // one step.
        b->SetLinearVelocity((1.0f / dt) * (target[i].position - b->GetPosition()));
        b->SetAngularVelocity((target[i].angle - b->GetAngle()) / dt);
    }
}

void BusyAverage::add(const Busy& b) {
    pairs += static_cast<double>(b.pairs);
    touching += static_cast<double>(b.touching);
    awake += static_cast<double>(b.awake);
}

void BusyAverage::divide(uint64_t steps) {
    // Works in place on the sums, so it is meant to run once, after the last add. Zero steps leave
    // the sums as they are.
    if (steps == 0) return;
    double n = static_cast<double>(steps);
    pairs /= n;
    touching /= n;
    awake /= n;
}

RawSteps stepCopy(const Box2dCopy& copy, const KinematicPath& path, uint64_t steps, float dt,
                  int velocityIterations, int positionIterations, bool countBusy) {
    RawSteps raw;
    std::vector<b2Body*> kinematic;
    std::unique_ptr<b2World> world = copy.build(&kinematic);
    // Box2D keeps its bodies newest first, so the copy's are walked in that order.
    std::vector<std::pair<b2Body*, float>> bounded;
    {
        // The list starts at the newest body, so the index counts down from the end: with 3 bodies
        // the head takes bodies[2]. This relies on the world holding exactly the copied bodies, as
        // it does straight after build.
        size_t i = copy.bodies.size();
        for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
            float top = copy.bodies[--i].topSpeed;
            if (top > 0) bounded.emplace_back(b, top);
        }
    }
    // Started after the build and the list of bounded bodies, so neither is timed.
    auto start = std::chrono::steady_clock::now();
    for (uint64_t i = 0; i < steps; ++i) {
        // Velocities and the continuous flag must be in place before Step, which reads them.
        path.drive(kinematic, i, dt);
        world->SetContinuousPhysics(path.continuousAt(i));
        for (auto [b, top] : bounded) {
            if (!b->IsAwake()) continue;
            b2Vec2 v = b->GetLinearVelocity();
            float speed = v.Length();
            // Scales the length and keeps the direction: (12, 16) has speed 20, so a bound of 10
            // halves it to (6, 8). As top is above 0, the division never meets a zero speed.
            if (speed > top) b->SetLinearVelocity((top / speed) * v);
        }
        world->Step(dt, velocityIterations, positionIterations);
        // This walk falls inside the timed stretch, so `seconds` includes its cost when countBusy
        // is set.
        if (countBusy) raw.busy.add(Busy::of(*world));
    }
    raw.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    raw.busy.divide(steps);
    return raw;
}

}  // namespace bench
