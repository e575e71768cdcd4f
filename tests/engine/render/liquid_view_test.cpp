/*
 * Renders whole frames through a backend that records draw calls and checks where the liquid's
 * vertices land, without looking at any pixels. Each test builds its own world with a main camera
 * and a liquid view, adds drops as tagged nodes, runs a frame and then measures the bounding box
 * of what went into one target. Expected positions and widths come from the camera's pixels per
 * unit. A frame must run after every change before the box is read, because the box describes the
 * last frame drawn.
 */
#include "engine/render/liquid_view.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "../test_world.h"
#include "engine/core/node.h"
#include "engine/render/camera.h"
#include "engine/render/null_backend.h"
#include "engine/render/renderer.h"

namespace {

using engine::Node;
using engine::Vec2;
using engine::render::Camera;
using engine::render::LiquidView;
using engine::render::NullBackend;
using engine::render::Renderer;

// The raw pointers are borrowed: the renderer takes over the backend, while the nodes and their
// components are created through the world.
struct LiquidWorld {
    testing_support::TestWorld t;
    NullBackend* null = nullptr;
    std::unique_ptr<Renderer> renderer;
    Camera* main = nullptr;
    LiquidView* liquid = nullptr;

    LiquidWorld() {
        auto backend = std::make_unique<NullBackend>(750, 1334);
        // Taken before the move below, which leaves `backend` empty.
        null = backend.get();
        renderer = std::make_unique<Renderer>(*t.world, std::move(backend));
        t.world->addSystem(renderer.get());
        main = t.world->createNode("Main")->add<Camera>();
        main->setSize(5);  // the level camera: 133.4 pixels a unit
        main->node().setPosition({0, 0, -10});
        liquid = t.world->createNode("Water")->add<LiquidView>();
        liquid->tags = {"DynamicParticle", "InGlassWater"};
    }
    // The world was given a plain pointer to the renderer, and members are destroyed in reverse
    // order, renderer before world. Unregistering first keeps the world from holding a dangling
    // system.
    ~LiquidWorld() { t.world->removeSystem(renderer.get()); }

    Node* drop(Vec2 at, const char* tag = "DynamicParticle") {
        Node* n = t.world->createNode("Drop");
        n->setTag(tag);
        n->setPosition({at, 0});
        return n;
    }

    struct Box {
        // The bounds start inside out, so the first vertex sets both corners. With no vertices
        // they stay that way and the centre and width mean nothing, so check `vertices` first.
        Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        Vec2 hi{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
        size_t vertices = 0;
        Vec2 centre() const { return (lo + hi) * 0.5f; }
        float halfWidth() const { return (hi.x - lo.x) * 0.5f; }
    };
    // What the last frame drew into a target (nullptr: the screen).
    Box drawnInto(const engine::render::Texture* target) const {
        Box box;
        for (const auto& call : null->draws()) {
            if (call.target != target) continue;
            for (const auto& v : call.vertices) {
                box.lo = {std::min(box.lo.x, v.position.x), std::min(box.lo.y, v.position.y)};
                box.hi = {std::max(box.hi.x, v.position.x), std::max(box.hi.y, v.position.y)};
                ++box.vertices;
            }
        }
        return box;
    }
};

// The outermost corners drawn are where the rim's feather ends: half a feather beyond
// the rim, which lies at radius × edgeScale in the camera's pixels.
float outerEdge(float pixelsPerUnit) {
    // At 133.4 pixels a unit the rim lies 0.06 * 1.75 * 133.4 = 14.0 pixels from the centre,
    // before the half feather.
    return 0.06f * 1.75f * pixelsPerUnit + engine::render::kFeatherPixels * 0.5f;
}

TEST(LiquidView, ALoneDropIsAsWideAsItsRimInTheCamerasPixels) {
    struct Case {
        float cameraSize;
        Vec2 drop;
    };
    for (Case c : {Case{5, {1, 2}}, Case{2.5f, {-0.3f, 0.7f}}, Case{10, {0, 0}}}) {
        LiquidWorld w;
        w.main->setSize(c.cameraSize);
        w.drop(c.drop);
        w.t.frames(1);
        // The camera's size is half the visible height in units, so size 5 gives 1334 / 10 =
        // 133.4. World y points up and pixel y down: the drop at (1, 2) lands at 375 + 133.4 =
        // 508.4 across and 667 - 266.8 = 400.2 down.
        float ppu = 1334 / (2 * c.cameraSize);
        LiquidWorld::Box box = w.drawnInto(nullptr);
        ASSERT_GT(box.vertices, 0u) << c.cameraSize;
        EXPECT_NEAR(box.centre().x, 375 + c.drop.x * ppu, 0.3f) << c.cameraSize;
        EXPECT_NEAR(box.centre().y, 667 - c.drop.y * ppu, 0.3f) << c.cameraSize;
        EXPECT_NEAR(box.halfWidth(), outerEdge(ppu), 0.3f) << c.cameraSize;
    }
}

TEST(LiquidView, DrawsIntoATextureCameraAtItsOwnScale) {
    LiquidWorld w;
    Camera* lens = w.t.world->createNode("Lens")->add<Camera>();
    lens->setTargetSize(200, 120);
    lens->setSize(1);  // 60 pixels a unit
    lens->setDepth(5);
    lens->node().setPosition({0.5f, 0.5f, -10});
    w.drop({0.5f, 0.5f});
    // Seen from the lens it would sit 4.5 * 60 = 270 pixels below the middle of a target 120 high.
    // Drawing it there would stretch the box and fail the checks on centre and width. On the main
    // view the two drops are 1.5 units apart, which makes the box about 100 pixels wide either
    // side of its middle, where one drop alone gives about 14.
    w.drop({2, -4});  // on the main view, far outside the lens
    w.t.frames(1);
    ASSERT_TRUE(lens->targetTexture());
    LiquidWorld::Box box = w.drawnInto(lens->targetTexture().get());
    ASSERT_GT(box.vertices, 0u);
    EXPECT_NEAR(box.centre().x, 100, 0.3f);
    EXPECT_NEAR(box.centre().y, 60, 0.3f);
    EXPECT_NEAR(box.halfWidth(), outerEdge(60), 0.3f);
    // Both drops on the main view.
    EXPECT_GT(w.drawnInto(nullptr).halfWidth(), 0.7f * 133);
}

TEST(LiquidView, FollowsDropsThroughTagsPoolingAndItsOwnList) {
    LiquidWorld w;
    Node* a = w.drop({0, 0});
    // Each call runs a frame first, so the answer reflects the tag, active state or list as just
    // changed.
    auto drawn = [&] {
        w.t.frames(1);
        return w.drawnInto(nullptr).vertices > 0;
    };
    EXPECT_TRUE(drawn());
    a->setTag("InGlassWater");  // counted in the glass: still water
    EXPECT_TRUE(drawn());
    a->setTag("Ice");  // frozen: drawn as a sprite by itself
    EXPECT_FALSE(drawn());
    a->setTag("DynamicParticle");
    a->setActive(false);  // back in the pool
    EXPECT_FALSE(drawn());
    a->setActive(true);
    EXPECT_TRUE(drawn());
    a->destroy();
    EXPECT_FALSE(drawn());

    // This tag is not among the view's tags, so the drop can only be found through the list.
    Node* listed = w.drop({1, 1}, "Untagged");
    w.liquid->nodes.push_back(listed->ref());
    EXPECT_TRUE(drawn());
    // The test leaves the entry in the list, so the view has to cope with a reference to a node
    // that is gone.
    listed->destroy();
    w.t.frames(1);
    EXPECT_FALSE(drawn());
}

TEST(LiquidView, ADropListedTwiceIsDrawnOnce) {
    // A tag named twice, or a tagged drop also in the list, must not thicken it.
    LiquidWorld once, twice;
    once.drop({0, 0});
    Node* d = twice.drop({0, 0});
    // The same node can now be reached three ways: by the tag, by its repeat and by the list.
    // Drops add up in the field, so counting one more than once would push the outline outwards
    // and widen the box compared with the other world.
    twice.liquid->tags.push_back("DynamicParticle");
    twice.liquid->nodes.push_back(d->ref());
    once.t.frames(1);
    twice.t.frames(1);
    EXPECT_NEAR(twice.drawnInto(nullptr).halfWidth(), once.drawnInto(nullptr).halfWidth(), 1e-4f);
}

}  // namespace
