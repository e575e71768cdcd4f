/*
 * Answers point and ray questions against the Box2D world. Each call builds a small callback
 * object, lets the world feed it candidate pieces, and filters those by trigger flag and layer
 * before turning them into colliders. A collider appears at most once in a result, even when
 * several of its pieces match. Positions are converted on the way in and out, so callers stay in
 * the engine's units.
 */
#include <algorithm>

#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "engine/physics/collider.h"
#include "engine/physics/detail/b2_convert.h"
#include "engine/physics/detail/layer_filter.h"
#include "engine/physics/physics_world.h"

namespace engine::physics {
namespace {

using detail::colliderOf;
using detail::fromB2;
using detail::toB2;

bool passes(const b2Fixture* f, uint32_t layerMask, bool includeTriggers) {
    if (f->IsSensor() && !includeTriggers) return false;
    // Bit n of the mask stands for layer n: a mask of 8 (binary 1000) lets through layer 3 alone.
    return (layerMask >> detail::layerOf(*colliderOf(f))) & 1u;
}

class PointQuery final : public b2QueryCallback {
  public:
    PointQuery(b2Vec2 point, uint32_t mask, bool triggers, std::vector<Collider*>& out)
        : point_(point), mask_(mask), triggers_(triggers), out_(out) {}

    bool ReportFixture(b2Fixture* f) override {
        // The world only compares bounding boxes, so the piece's real outline is tested here.
        // Returning true keeps the search going.
        if (!passes(f, mask_, triggers_) || !f->TestPoint(point_)) return true;
        Collider* c = colliderOf(f);
        if (std::find(out_.begin(), out_.end(), c) == out_.end()) out_.push_back(c);
        return true;
    }

  private:
    b2Vec2 point_;
    uint32_t mask_;
    bool triggers_;
    std::vector<Collider*>& out_;
};

class RayQuery final : public b2RayCastCallback {
  public:
    RayQuery(uint32_t mask, bool triggers, bool all, float length)
        : mask_(mask), triggers_(triggers), all_(all), length_(length) {}

    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        if (!passes(f, mask_, triggers_)) return -1;  // as if it were not there
        RayHit hit{colliderOf(f), fromB2(point), detail::fromB2Direction(normal), fraction,
                   fraction * length_};
        if (all_) {
            hits.push_back(hit);
            return 1;  // keep going to the end
        }
        // Each accepted hit shortens the ray, so a later one is nearer and replaces it; the last
        // one left is the nearest.
        hits.assign(1, hit);
        return fraction;  // only nearer ones from here on
    }

    std::vector<RayHit> hits;

  private:
    uint32_t mask_;
    bool triggers_;
    bool all_;
    float length_;
};

}  // namespace

std::vector<Collider*> PhysicsWorld::overlapPoint(Vec2 point, uint32_t layerMask,
                                                  bool includeTriggers) const {
    std::vector<Collider*> out;
    PointQuery query(toB2(point), layerMask, includeTriggers, out);
    b2AABB box;
    box.lowerBound = toB2(point - Vec2{1e-4f, 1e-4f});
    box.upperBound = toB2(point + Vec2{1e-4f, 1e-4f});
    world_->QueryAABB(&query, box);
    return out;
}

std::optional<RayHit> PhysicsWorld::rayCast(Vec2 from, Vec2 to, uint32_t layerMask,
                                            bool includeTriggers) const {
    float length = distance(from, to);
    // Written as "not greater" so that a length that is not a number is turned away too.
    if (!(length > 0)) return std::nullopt;  // Box2D insists on a direction
    RayQuery query(layerMask, includeTriggers, false, length);
    world_->RayCast(&query, toB2(from), toB2(to));
    if (query.hits.empty()) return std::nullopt;
    return query.hits.front();
}

std::vector<RayHit> PhysicsWorld::rayCastAll(Vec2 from, Vec2 to, uint32_t layerMask,
                                             bool includeTriggers) const {
    float length = distance(from, to);
    if (!(length > 0)) return {};
    RayQuery query(layerMask, includeTriggers, true, length);
    world_->RayCast(&query, toB2(from), toB2(to));
    std::vector<RayHit>& hits = query.hits;
    // Box2D reports hits in no set order. Once sorted, a collider's first hit is its nearest: A at
    // 0.6, B at 0.3 and A at 0.2 come out as A at 0.2, B at 0.3.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RayHit& a, const RayHit& b) { return a.fraction < b.fraction; });
    // A collider of several pieces is hit where its nearest piece is.
    std::vector<RayHit> out;
    for (const RayHit& h : hits) {
        bool seen = std::any_of(out.begin(), out.end(),
                                [&](const RayHit& o) { return o.collider == h.collider; });
        if (!seen) out.push_back(h);
    }
    return out;
}

}  // namespace engine::physics
