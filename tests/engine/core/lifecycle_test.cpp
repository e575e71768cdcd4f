#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../test_world.h"

namespace {

using testing_support::TestWorld;

struct Journal {
    std::vector<std::string> lines;
    void add(const std::string& s) { lines.push_back(s); }
    std::vector<std::string> take() { return std::exchange(lines, {}); }
};

// Writes every hook it receives into the journal.
class Recorder : public engine::Component {
  public:
    Recorder(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
    std::function<void(Recorder&)> onFrameAction;

  protected:
    void onCreate() override { journal_.add(label_ + ":create"); }
    void onEnable() override { journal_.add(label_ + ":enable"); }
    void onStart() override { journal_.add(label_ + ":start"); }
    void onStep() override { journal_.add(label_ + ":step"); }
    void onFrame() override {
        journal_.add(label_ + ":frame");
        if (onFrameAction) onFrameAction(*this);
    }
    void onDisable() override { journal_.add(label_ + ":disable"); }
    void onDestroy() override { journal_.add(label_ + ":destroy"); }

  private:
    Journal& journal_;
    std::string label_;
};

using Lines = std::vector<std::string>;

TEST(Lifecycle, RunsHooksInOrderWithDestructionAtFrameEnd) {
    Journal j;  // outlives the world, which writes to it while shutting down
    TestWorld t;
    engine::Node* node = t.world->createNode("A");
    auto* a = node->add<Recorder>(j, "a");
    EXPECT_EQ(j.take(), (Lines{"a:create", "a:enable"}));

    t.world->frame(0.02);  // exactly one fixed step
    EXPECT_EQ(j.take(), (Lines{"a:start", "a:step", "a:frame"}));

    a->onFrameAction = [](Recorder& self) { self.node().destroy(); };
    t.world->frame(0.0);  // no step this frame
    EXPECT_EQ(j.take(), (Lines{"a:frame", "a:disable", "a:destroy"}));
    EXPECT_EQ(t.world->find("A"), nullptr);
}

TEST(Lifecycle, ObjectsMadeAndDestroyedDuringAFrame) {
    Journal j;  // outlives the world, which writes to it while shutting down
    TestWorld t;
    auto* first = t.world->createNode("First")->add<Recorder>(j, "first");
    auto* victim = t.world->createNode("Victim")->add<Recorder>(j, "victim");
    t.frames(1, 0.0);
    j.take();

    // During its frame "first" creates a new object and destroys "victim", which comes
    // after it: the victim still gets this frame, the new one starts next frame.
    first->onFrameAction = [&](Recorder& self) {
        self.onFrameAction = nullptr;
        self.world().createNode("Late")->add<Recorder>(j, "late");
        victim->node().destroy();
        EXPECT_TRUE(victim->node().isDestroyed());
    };
    t.world->frame(0.0);
    EXPECT_EQ(j.take(), (Lines{"first:frame", "late:create", "late:enable", "victim:frame",
                               "victim:disable", "victim:destroy"}));
    t.world->frame(0.0);
    EXPECT_EQ(j.take(), (Lines{"late:start", "first:frame", "late:frame"}));
}

TEST(Lifecycle, InactiveNodesWaitAndActivationTogglesEnableOnly) {
    Journal j;  // outlives the world, which writes to it while shutting down
    TestWorld t;
    engine::Node* parent = t.world->createNode("Parent");
    engine::Node* child = parent->createChild("Child");
    parent->setActive(false);
    child->add<Recorder>(j, "c");
    EXPECT_TRUE(j.take().empty());
    t.frames(1, 0.0);
    EXPECT_TRUE(j.take().empty());

    parent->setActive(true);
    EXPECT_EQ(j.take(), (Lines{"c:create", "c:enable"}));
    parent->setActive(false);
    parent->setActive(true);
    EXPECT_EQ(j.take(), (Lines{"c:disable", "c:enable"}));

    // A child switched off by itself stays off when the parent comes back.
    child->setActive(false);
    parent->setActive(false);
    parent->setActive(true);
    EXPECT_EQ(j.take(), (Lines{"c:disable"}));
    EXPECT_FALSE(child->activeInHierarchy());
}

TEST(Lifecycle, DisabledComponentSkipsFramesButKeepsNode) {
    Journal j;  // outlives the world, which writes to it while shutting down
    TestWorld t;
    auto* r = t.world->createNode("N")->add<Recorder>(j, "r");
    r->setEnabled(false);
    t.frames(2, 0.02);
    EXPECT_EQ(j.take(), (Lines{"r:create", "r:enable", "r:disable"}));
    r->setEnabled(true);
    t.frames(1, 0.0);
    EXPECT_EQ(j.take(), (Lines{"r:enable", "r:start", "r:frame"}));
}

TEST(Lifecycle, DestroyingParentTakesChildrenChildrenFirst) {
    Journal j;  // outlives the world, which writes to it while shutting down
    TestWorld t;
    engine::Node* parent = t.world->createNode("P");
    parent->add<Recorder>(j, "p");
    engine::Node* child = parent->createChild("C");
    child->add<Recorder>(j, "c");
    j.take();
    parent->destroy();
    EXPECT_TRUE(child->isDestroyed());
    EXPECT_EQ(parent->find("C"), nullptr);
    t.frames(1, 0.0);
    auto lines = j.take();
    Lines tail(lines.end() - 4, lines.end());
    EXPECT_EQ(tail, (Lines{"c:disable", "c:destroy", "p:disable", "p:destroy"}));
    EXPECT_TRUE(t.world->roots().empty());
}

TEST(Lifecycle, FixedStepsFollowAccumulatedTimeAndTimeScale) {
    Journal j;  // outlives the world, which writes to it while shutting down
    TestWorld t;
    t.world->createNode("N")->add<Recorder>(j, "r");
    auto steps = [&] {
        auto lines = j.take();
        return std::count(lines.begin(), lines.end(), "r:step");
    };
    j.take();
    t.frames(60);  // one second at 60 frames per second
    EXPECT_EQ(steps(), 50);
    EXPECT_NEAR(t.world->time().time, 1.0, 1e-9);
    t.world->setTimeScale(0.5);
    t.frames(60);
    EXPECT_EQ(steps(), 25);
    t.world->setTimeScale(0);
    t.frames(10);
    EXPECT_EQ(steps(), 0);
    EXPECT_NEAR(t.world->time().unscaledTime, 2.0 + 10.0 / 60.0, 1e-9);
}

TEST(Lifecycle, DestroyedNodeReferenceGoesEmpty) {
    TestWorld t;
    engine::Node* n = t.world->createNode("N");
    engine::NodeRef ref = n->ref();
    EXPECT_EQ(ref.get(), n);
    n->destroy();
    EXPECT_EQ(ref.get(), n);  // still there until the frame ends
    t.frames(1);
    EXPECT_EQ(ref.get(), nullptr);
}

}  // namespace
