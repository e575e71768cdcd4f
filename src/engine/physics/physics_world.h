#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/physics/detail/tracked.h"

class b2World;

namespace engine::physics {

class Body;
class Collider;
enum class BodyType;

namespace detail {
class ContactTracker;
class LayerFilter;
class NodeListeners;
struct ContactEvent;
}  // namespace detail

constexpr int kLayerCount = 32;
constexpr uint32_t kAllLayers = 0xffffffffu;

struct RayHit {
    Collider* collider;
    Vec2 point;
    Vec2 normal;
    float fraction;  // along the ray, 0 at its start and 1 at its end
    float distance;
};

// The 2D simulation, over Box2D. Register it with world.addSystem(&physics) before building
// scenes; components find it with world().findSystem<PhysicsWorld>(). It steps Box2D once
// per fixed step of the world, after the components' onStep, then writes the poses of the
// bodies that moved into their nodes and delivers the contact events of the step.
//
// Whoever makes it owns it. Take it out of the world (removeSystem) before destroying it
// while the world lives on; components still bound to it are cut loose then.
class PhysicsWorld final : public WorldSystem {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec2 gravity() const;
    void setGravity(Vec2 gravity);  // (0, -9.81) at first
    int velocityIterations() const { return velocityIterations_; }
    int positionIterations() const { return positionIterations_; }
    void setIterations(int velocity, int position);

    // Colliders collide when the layers of their nodes (0..31) do; all do at first.
    // Touches that exist are checked again at the next step.
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    // Queries over the colliders whose node layer is in the mask; triggers only if asked.
    std::vector<Collider*> overlapPoint(Vec2 point, uint32_t layerMask = kAllLayers,
                                        bool includeTriggers = false) const;
    std::optional<RayHit> rayCast(Vec2 from, Vec2 to, uint32_t layerMask = kAllLayers,
                                  bool includeTriggers = false) const;
    // Every collider the ray crosses, nearest first, once each.
    std::vector<RayHit> rayCastAll(Vec2 from, Vec2 to, uint32_t layerMask = kAllLayers,
                                   bool includeTriggers = false) const;

    // Box2D bodies, including the plain static ones of lone colliders.
    size_t bodyCount() const;
    // Pairs of colliders touching now.
    size_t touchingPairs() const;
    // The Box2D world underneath, to read only: for measuring against Box2D alone. Its
    // lengths (positions, velocities, sizes) are lengthScale() times the game's; its masses
    // are the game's.
    const b2World& box2d() const;
    static float lengthScale();

    // Whether the last step ran Box2D's continuous collision: in steps where a body without
    // a top speed moves, or a kinematic one moves faster than some body's top speed. A
    // body's top speed is its guard instead (Body::setMaxSpeed).
    bool continuousCollision() const { return continuous_; }

    void onStep(World& world) override;
    void onLateFrame(World& world) override;

  private:
    friend class Body;
    friend class Collider;

    // Bodies.
    void bind(Body& body);
    void unbind(Body& body);
    void ensureCreated(Body& body);
    void adoptColliders(Body& body);
    void updateSimulated(Body& body);
    // Quiet: from a destructor; nothing is re-attached and no events go out.
    void destroyBody(Body& body, bool quiet);
    void changeType(Body& body, BodyType type);
    void teleport(Body& body, Vec2 position, float degrees);
    void markMassDirty(Body& body);
    void settleMass(Body& body);
    void track(Body& body);
    void untrack(Body& body);
    void setInterpolate(Body& body, bool interpolate);
    const detail::Motion* motionOf(const Body& body) const;

    // Colliders.
    void bind(Collider& collider);
    void unbind(Collider& collider);
    void attach(Collider& collider);
    void detach(Collider& collider, bool quiet = false);
    detail::Anchor& acquireAnchor(Node& node);
    void releaseAnchor(detail::Anchor& anchor);
    detail::NodeListeners* acquireListeners(Node& node);
    void releaseListeners(detail::NodeListeners* listeners);
    void addFollow(detail::Follow follow, std::vector<detail::Follow>& list);
    void removeFollow(size_t slot, std::vector<detail::Follow>& list);

    // The step.
    void followNodes(float dt);
    static bool driveTowards(b2Body& b2, Vec2 p, float r, float dt);
    void prepareDynamics(float dt);   // follows code's moves, bounds top speeds
    void chooseContinuous(float dt);  // continuous collision on for this step or not
    void syncMotions();
    void syncKinematics();
    void deliver();
    void dispatch(const detail::ContactEvent& event);
    void refilterAll();

    std::unique_ptr<b2World> world_;
    std::unique_ptr<detail::ContactTracker> tracker_;
    std::unique_ptr<detail::LayerFilter> filter_;
    // Counts listeners destroyed, so cached listener look-ups can tell they are stale.
    std::shared_ptr<uint64_t> departures_;
    int stayNodes_ = 0;  // nodes whose listeners want stay events

    std::vector<detail::Motion> motions_;     // dynamic bodies being simulated
    std::vector<detail::Follow> kinematics_;  // kinematic bodies being simulated
    std::vector<detail::Follow> statics_;     // static bodies and anchors being simulated
    std::vector<Body*> bodies_;               // every Body bound to this world
    std::vector<Collider*> colliders_;        // every collider bound to this world
    std::vector<Body*> massDirty_;
    std::vector<Body*> driven_;
    std::unordered_map<const Node*, std::unique_ptr<detail::Anchor>> anchors_;
    std::unordered_map<const Node*, std::unique_ptr<detail::NodeListeners>> listeners_;
    std::vector<const Node*> idleListeners_;  // no users left; freed once events are out

    uint32_t layerMasks_[kLayerCount];
    bool continuous_ = true;  // as Box2D starts
    int velocityIterations_ = 8;
    int positionIterations_ = 3;
    int interpolating_ = 0;
    uint64_t step_ = 0;
    bool stepping_ = false;
    bool delivering_ = false;
};

}  // namespace engine::physics
