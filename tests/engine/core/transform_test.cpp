/*
 * Checks the arithmetic between local and world transforms, what reparenting keeps, and the order
 * of siblings. Each test builds a small tree in its own TestWorld and reads the results at once,
 * without running a frame.
 */
#include <gtest/gtest.h>

#include "../test_world.h"

namespace {

using engine::Vec3;
using testing_support::TestWorld;

void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(Transform, WorldFollowsParentTranslationRotationAndScale) {
    TestWorld t;
    engine::Node* parent = t.world->createNode("P");
    parent->setLocalPosition({10, 0, 1});
    parent->setLocalRotation(90);
    parent->setLocalScale({2, 2, 1});
    engine::Node* child = parent->createChild("C");
    child->setLocalPosition({1, 0, 2});
    // Scale comes first, then rotation, then translation: (1, 0) becomes (2, 0), turns to (0, 2)
    // and lands on (10, 2). For z it is 2 * 1 + 1 = 3.
    expectNear(child->position(), {10, 2, 3});
    EXPECT_NEAR(child->rotation(), 90, 1e-4);
    expectNear(child->lossyScale(), {2, 2, 1});

    // The same way backwards: less the parent's position it is (0, 4), turned back (4, 0), halved
    // (2, 0).
    child->setPosition({10, 4, 3});
    expectNear(child->localPosition(), {2, 0, 2});
}

TEST(Transform, SetParentKeepsOrResetsWorldPosition) {
    TestWorld t;
    engine::Node* a = t.world->createNode("A");
    a->setLocalPosition({5, 5, 0});
    a->setLocalRotation(30);
    engine::Node* b = t.world->createNode("B");
    b->setLocalPosition({1, 2, 0});

    b->setParent(a, true);
    expectNear(b->position(), {1, 2, 0});
    EXPECT_NEAR(b->rotation(), 0, 1e-4);
    EXPECT_EQ(a->find("B"), b);

    b->setParent(nullptr, true);
    b->setLocalPosition({1, 0, 0});
    b->setParent(a, false);
    EXPECT_EQ(b->localPosition(), (Vec3{1, 0, 0}));
    // (1, 0) turned by 30 degrees is (0.866, 0.5), added to the parent's (5, 5).
    expectNear(b->position(), {5 + 0.8660254f, 5.5f, 0});

    // A node cannot become its own ancestor.
    a->setParent(b);
    EXPECT_EQ(a->parent(), nullptr);
}

TEST(Transform, SiblingOrder) {
    TestWorld t;
    engine::Node* p = t.world->createNode("P");
    auto* x = p->createChild("X");
    auto* y = p->createChild("Y");
    auto* z = p->createChild("Z");
    x->setAsLastSibling();
    EXPECT_EQ(p->children(), (std::vector<engine::Node*>{y, z, x}));
    // The index counts in the finished list: from y, z, x, the node x ends up between the other
    // two.
    x->setSiblingIndex(1);
    EXPECT_EQ(p->children(), (std::vector<engine::Node*>{y, x, z}));
    EXPECT_EQ(z->siblingIndex(), 2u);
}

}  // namespace
