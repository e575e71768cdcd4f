/*
 * Checks node lookup by slash-separated path, from a node or from the world's roots, and by tag.
 * The two differ on inactive nodes: a path still finds them, a tag search passes over them.
 */
#include <gtest/gtest.h>

#include "../test_world.h"

namespace {

using testing_support::TestWorld;

TEST(Find, ByChildPathAndFromTheRoots) {
    TestWorld t;
    engine::Node* panel = t.world->createNode("Canvas")->createChild("Panel");
    engine::Node* text = panel->createChild("ConfirmButton")->createChild("Text");
    panel->createChild("Other");

    struct Case {
        const char* path;
        engine::Node* expected;
    };
    // Each path segment matches direct children only, so "Text", a grandchild of the panel, is not
    // found by its bare name. An empty path gives the node itself.
    for (const Case& c :
         {Case{"ConfirmButton/Text", text}, Case{"ConfirmButton", text->parent()},
          Case{"ConfirmButton/Missing", nullptr}, Case{"Text", nullptr}, Case{"", panel}}) {
        EXPECT_EQ(panel->find(c.path), c.expected) << c.path;
    }
    EXPECT_EQ(t.world->find("Canvas/Panel/ConfirmButton/Text"), text);
    EXPECT_EQ(t.world->find("/Canvas/Panel"), panel);
    EXPECT_EQ(t.world->find("Panel"), nullptr);

    // Finds even through switched-off objects: scripts look up parts they will show later.
    text->parent()->setActive(false);
    EXPECT_EQ(panel->find("ConfirmButton/Text"), text);
}

TEST(Find, ByTagSkipsInactiveAndDestroyed) {
    TestWorld t;
    engine::Node* a = t.world->createNode("A");
    a->setTag("Glass");
    engine::Node* b = t.world->createNode("Holder")->createChild("B");
    b->setTag("Glass");
    engine::Node* c = t.world->createNode("C");
    c->setTag("Glass");
    c->setActive(false);

    EXPECT_EQ(t.world->findWithTag("Glass"), a);
    // The vectors are compared element by element, so the order counts too, and B is found below
    // an untagged holder.
    EXPECT_EQ(t.world->findAllWithTag("Glass"), (std::vector<engine::Node*>{a, b}));
    // No frame runs after this, so the search has to skip a node that is marked destroyed but not
    // yet removed.
    a->destroy();
    EXPECT_EQ(t.world->findWithTag("Glass"), b);
    EXPECT_EQ(t.world->findWithTag("Nothing"), nullptr);
}

}  // namespace
