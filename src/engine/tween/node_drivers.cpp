// Drivers that change a node's transform.
#include <memory>

#include "engine/tween/builders.h"
#include "engine/tween/catmull_rom.h"

namespace engine::tween {

namespace {

// A node already marked destroyed counts as gone even while the reference still resolves, so the
// drivers stop touching it at once.
Node* alive(const NodeRef& ref) {
    Node* n = ref.get();
    return n && !n->isDestroyed() ? n : nullptr;
}

// Reads one value of a node at the start and moves it straight to the target.
template <typename T>
class NodeValueDriver final : public Driver {
  public:
    using Get = T (*)(const Node&);
    using Set = void (*)(Node&, T);

    NodeValueDriver(Node& node, T to, Get get, Set set)
        : node_(node.ref()), to_(to), get_(get), set_(set) {}

    // Must run once only: a relative target is turned into an absolute one in place, and a second
    // call would add the start again. Tween::begin sees to that. From 10 with a relative target of
    // 5, to_ becomes 15.
    bool begin(bool relative) override {
        Node* n = alive(node_);
        if (!n) return false;
        from_ = get_(*n);
        if (relative) to_ = from_ + to_;
        return true;
    }
    bool apply(float k) override {
        Node* n = alive(node_);
        if (!n) return false;
        // k is not clamped, so back and elastic curves carry the value past either end: from 10 to
        // 20, k = 1.1 sets 21.
        set_(*n, from_ + (to_ - from_) * k);
        return true;
    }
    // Turns null once the node is gone, which is how Tween::holdsLiveNode learns that this driver
    // has nothing left to drive.
    const Node* target() const override { return alive(node_); }

  private:
    NodeRef node_;
    T from_{};
    T to_;
    Get get_;
    Set set_;
};

// T has to be named by the caller: the lambdas passed as get and set convert to plain function
// pointers only when the parameter types are already known. For the same reason they cannot
// capture anything.
template <typename T>
Tween make(Node& node, T to, double duration, Options options, typename NodeValueDriver<T>::Get get,
           typename NodeValueDriver<T>::Set set) {
    return Tween(std::make_unique<NodeValueDriver<T>>(node, to, get, set), duration,
                 std::move(options));
}

// Moves a node along a curve through its position at the start and the given points. The curve can
// only be built in begin, because its first point is not known before the delay is over.
class PathDriver final : public Driver {
  public:
    PathDriver(Node& node, std::vector<Vec2> points, bool local)
        : node_(node.ref()), points_(std::move(points)), local_(local) {}

    // Relative points are all offsets from the start, not from the point before: starting at (10,
    // 0), the offsets (5, 0) and (5, 5) give (15, 0) and (15, 5).
    bool begin(bool relative) override {
        Node* n = alive(node_);
        if (!n) return false;
        Vec2 start = read(*n);
        std::vector<Vec2> through{start};
        for (Vec2 p : points_) through.push_back(relative ? start + p : p);
        curve_ = CatmullRomPath(std::move(through));
        // The points now live in the curve, so a second begin would build a path of the start
        // alone.
        points_.clear();
        return true;
    }
    bool apply(float k) override {
        Node* n = alive(node_);
        if (!n) return false;
        Vec2 p = curve_.at(k);
        if (local_) {
            // The path is flat; z is read afresh each time, so a depth changed by other code
            // during the tween is kept.
            n->setLocalPosition({p, n->localPosition().z});
        } else {
            n->setPosition({p, n->position().z});
        }
        return true;
    }
    const Node* target() const override { return alive(node_); }

  private:
    // Reads in the same space that apply writes to; mixing the two would make a node under a moved
    // parent jump at the start.
    Vec2 read(const Node& n) const { return local_ ? n.localPosition().xy() : n.position().xy(); }

    NodeRef node_;
    std::vector<Vec2> points_;
    bool local_;
    CatmullRomPath curve_;
};

Vec2 worldXY(const Node& n) {
    return n.position().xy();
}
// Writes x and y together, so it overrides a moveX or moveY running on the same node, while z
// stays as it is.
void setWorldXY(Node& n, Vec2 p) {
    n.setPosition({p, n.position().z});
}
Vec2 localXY(const Node& n) {
    return n.localPosition().xy();
}
void setLocalXY(Node& n, Vec2 p) {
    n.setLocalPosition({p, n.localPosition().z});
}

}  // namespace

Tween move(Node& node, Vec2 to, double duration, Options options) {
    return make<Vec2>(node, to, duration, std::move(options), worldXY, setWorldXY);
}

Tween moveX(Node& node, float to, double duration, Options options) {
    return make<float>(
        node, to, duration, std::move(options), [](const Node& n) { return n.position().x; },
        [](Node& n, float x) {
            // The other axes are read at each step, not remembered from the start, so moveX and
            // moveY can run on one node side by side with different eases.
            Vec3 p = n.position();
            n.setPosition({x, p.y, p.z});
        });
}

Tween moveY(Node& node, float to, double duration, Options options) {
    return make<float>(
        node, to, duration, std::move(options), [](const Node& n) { return n.position().y; },
        [](Node& n, float y) {
            Vec3 p = n.position();
            n.setPosition({p.x, y, p.z});
        });
}

Tween moveLocal(Node& node, Vec2 to, double duration, Options options) {
    return make<Vec2>(node, to, duration, std::move(options), localXY, setLocalXY);
}

Tween moveLocalX(Node& node, float to, double duration, Options options) {
    // Reads and writes the local position, so the target stays relative to the parent when the
    // parent moves during the tween.
    return make<float>(
        node, to, duration, std::move(options), [](const Node& n) { return n.localPosition().x; },
        [](Node& n, float x) {
            Vec3 p = n.localPosition();
            n.setLocalPosition({x, p.y, p.z});
        });
}

Tween moveLocalY(Node& node, float to, double duration, Options options) {
    return make<float>(
        node, to, duration, std::move(options), [](const Node& n) { return n.localPosition().y; },
        [](Node& n, float y) {
            Vec3 p = n.localPosition();
            n.setLocalPosition({p.x, y, p.z});
        });
}

Tween scale(Node& node, float to, double duration, Options options) {
    // The same target for both axes, but each axis still runs from its own start value, so an
    // uneven scale evens out along the way.
    return scale(node, Vec2{to, to}, duration, std::move(options));
}

Tween scale(Node& node, Vec2 to, double duration, Options options) {
    return make<Vec2>(
        node, to, duration, std::move(options), [](const Node& n) { return n.localScale().xy(); },
        [](Node& n, Vec2 s) {
            n.setLocalScale({s, n.localScale().z});
        });
}

// The angle is interpolated as a plain number, with no search for the shorter way round: if the
// node reads 350, a target of 10 turns it back through 340 degrees. Use a relative tween to turn
// by a given amount.
Tween rotate(Node& node, float degrees, double duration, Options options) {
    return make<float>(
        node, degrees, duration, std::move(options), [](const Node& n) { return n.rotation(); },
        [](Node& n, float r) { n.setRotation(r); });
}

Tween rotateLocal(Node& node, float degrees, double duration, Options options) {
    return make<float>(
        node, degrees, duration, std::move(options),
        [](const Node& n) { return n.localRotation(); },
        [](Node& n, float r) { n.setLocalRotation(r); });
}

Tween path(Node& node, std::vector<Vec2> points, double duration, Options options) {
    return Tween(std::make_unique<PathDriver>(node, std::move(points), false), duration,
                 std::move(options));
}

Tween pathLocal(Node& node, std::vector<Vec2> points, double duration, Options options) {
    return Tween(std::make_unique<PathDriver>(node, std::move(points), true), duration,
                 std::move(options));
}

}  // namespace engine::tween
