#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../test_world.h"

namespace {

using engine::Node;
using testing_support::TestWorld;

// Every way of asking agrees: the ordered lists in tree order, the per-frame gathering in
// any order, and the single find picks the first in tree order.
void expectTagged(const engine::World& world, const std::string& tag,
                  const std::vector<Node*>& inTreeOrder) {
    EXPECT_EQ(world.findAllWithTag(tag), inTreeOrder) << tag;
    EXPECT_EQ(world.findWithTag(tag), inTreeOrder.empty() ? nullptr : inTreeOrder.front()) << tag;
    std::vector<Node*> gathered{nullptr};  // appends, keeping what was there
    world.collectWithTag(tag, gathered);
    ASSERT_FALSE(gathered.empty());
    EXPECT_EQ(gathered.front(), nullptr);
    gathered.erase(gathered.begin());
    std::vector<Node*> expected = inTreeOrder;
    std::sort(gathered.begin(), gathered.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(gathered, expected) << tag;
}

TEST(TagIndex, FollowsPooledDropsThroughRetaggingAndDestruction) {
    TestWorld t;
    std::vector<Node*> drops;
    for (int k = 0; k < 6; ++k) {
        drops.push_back(t.world->createNode("Drop" + std::to_string(k)));
        drops.back()->setTag("Water");
    }
    Node* d0 = drops[0];
    Node* d1 = drops[1];
    Node* d2 = drops[2];
    Node* d3 = drops[3];
    Node* d4 = drops[4];
    Node* d5 = drops[5];
    expectTagged(*t.world, "Water", drops);

    // Back in the pool: switched off, then out again.
    d1->setActive(false);
    d4->setActive(false);
    expectTagged(*t.world, "Water", {d0, d2, d3, d5});
    d4->setActive(true);
    expectTagged(*t.world, "Water", {d0, d2, d3, d4, d5});

    // Into the glass: the same drop under another tag, and back.
    d2->setTag("InGlassWater");
    d5->setTag("InGlassWater");
    expectTagged(*t.world, "Water", {d0, d3, d4});
    expectTagged(*t.world, "InGlassWater", {d2, d5});
    d2->setTag("Water");
    expectTagged(*t.world, "Water", {d0, d2, d3, d4});
    d2->setTag("Water");  // the same tag again changes nothing
    expectTagged(*t.world, "Water", {d0, d2, d3, d4});

    // Gone at once for lookups, freed at the frame's end; a retag in between is fine.
    d3->destroy();
    d3->setTag("InGlassWater");
    expectTagged(*t.world, "Water", {d0, d2, d4});
    expectTagged(*t.world, "InGlassWater", {d5});
    t.frames(1);
    expectTagged(*t.world, "InGlassWater", {d5});
    d1->setActive(true);
    expectTagged(*t.world, "Water", {d0, d1, d2, d4});
    expectTagged(*t.world, "Nothing", {});
}

TEST(TagIndex, ChildrenFollowTheirParentsStateAndOrder) {
    TestWorld t;
    Node* holder = t.world->createNode("Holder");
    Node* late = t.world->createNode("Late");
    late->setTag("Hint");
    Node* a = holder->createChild("A");
    Node* b = holder->createChild("B");
    b->setTag("Hint");
    a->setTag("Hint");
    // Tree order, not the order the tags were given in.
    expectTagged(*t.world, "Hint", {a, b, late});
    b->setAsFirstSibling();
    expectTagged(*t.world, "Hint", {b, a, late});
    late->setParent(holder);
    expectTagged(*t.world, "Hint", {b, a, late});

    holder->setActive(false);
    expectTagged(*t.world, "Hint", {});
    holder->setActive(true);
    Node* grandchild = a->createChild("Deep");
    grandchild->setTag("Hint");
    expectTagged(*t.world, "Hint", {b, a, grandchild, late});

    a->destroy();  // and what lies below it
    expectTagged(*t.world, "Hint", {b, late});
    t.frames(1);
    expectTagged(*t.world, "Hint", {b, late});
    t.world->clear();
    expectTagged(*t.world, "Hint", {});
}

TEST(TagIndex, SceneLoadsKeepOnlyWhatStays) {
    TestWorld t;
    t.assets.write("Scenes/One.json", R"({"objects": [
        {"name": "Keeper", "persistent": true, "tag": "Water"},
        {"name": "Drop", "tag": "Water"},
        {"name": "Glass", "tag": "GlassParent", "children": [{"name": "Inside", "tag": "Water"}]}
    ]})");
    t.assets.write("Scenes/Two.json", R"({"objects": [
        {"name": "Stream", "tag": "Water"}, {"name": "Glass", "tag": "GlassParent"}
    ]})");
    ASSERT_TRUE(t.world->loadSceneNow("One"));
    Node* keeper = t.world->find("Keeper");
    expectTagged(*t.world, "Water", {keeper, t.world->find("Drop"), t.world->find("Glass/Inside")});
    expectTagged(*t.world, "GlassParent", {t.world->find("Glass")});

    ASSERT_TRUE(t.world->loadSceneNow("Two"));
    ASSERT_EQ(t.world->find("Keeper"), keeper);
    expectTagged(*t.world, "Water", {keeper, t.world->find("Stream")});
    expectTagged(*t.world, "GlassParent", {t.world->find("Glass")});

    // The same scene again: a fresh set, nothing left over from the last one.
    ASSERT_TRUE(t.world->loadScene("Two"));
    t.frames(1);
    expectTagged(*t.world, "Water", {keeper, t.world->find("Stream")});
}

}  // namespace
