/*
 * Runs the burst and level entry front-ends against real pool components in a test world. Each
 * front-end takes a copy from the pool on its own node, places it and returns the component that
 * serves as the copy's restore checker. The pool asks that checker as frames run and takes the
 * copy back once it agrees. Bursts stay under their pool, while entries move into a scene's page
 * and have to be moved out again before that scene goes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../engine/test_world.h"
#include "game/game_setup.h"
#include "game/panels/level_item.h"
#include "game/pool/boom_effect.h"
#include "game/pool/boom_effect_factory.h"
#include "game/pool/level_item_factory.h"
#include "game/pool/stage/stage_auto_restore_object_pool.h"

namespace {

using Com::ObjectPool::Pool::Stage::StageAutoRestoreObjectPool;
using testing_support::TestWorld;

// Both pool objects made as the start-up makes them: from their templates, kept across
// scene loads, with the front-end attached by code.
struct FactoriesTest : ::testing::Test {
    TestWorld t;
    engine::Node* boomPool = nullptr;
    engine::Node* entryPool = nullptr;

    void SetUp() override {
        // Component types have to be registered, and the assets below written, before a template
        // that names them is instantiated.
        game::registerGameComponents(t.registry);
        t.assets.write("Prefabs/Burst.json", R"({"name": "Burst"})");
        t.assets.write("Prefabs/BurstPool.json", R"({"name": "BurstPool", "position": [0, 0, 10],
            "components": [{"type": "StageAutoRestoreObjectPool", "mould": "Prefabs/Burst",
                            "maxCount": 2, "initCount": 1}]})");
        // The scale of 3 differs from the 1 expected of a placed entry, so the test can tell that
        // CreateLevelItem() resets it.
        t.assets.write("Prefabs/Entry.json", R"({"name": "Entry", "scale": 3, "rotation": 15})");
        t.assets.write("Prefabs/EntryPool.json", R"({"name": "EntryPool",
            "components": [{"type": "StageAutoRestoreObjectPool", "mould": "Prefabs/Entry",
                            "maxCount": 2, "initCount": 2}]})");
        t.assets.write("Scenes/build.json", R"(["Map", "Level"])");
        t.assets.write("Scenes/Map.json", R"({"objects": [{"name": "Canvas", "children": [
            {"name": "Page1", "position": [100, 0]}, {"name": "Page2", "position": [200, 0]}]}]})");
        t.assets.write("Scenes/Level.json", R"({"objects": [{"name": "Glass"}]})");

        boomPool = t.world->instantiate("Prefabs/BurstPool");
        t.world->keepAcrossLoads(boomPool);
        // Added after the template has brought in the pool component, because a front-end looks
        // for a pool on its own node and reports an error if there is none.
        boomPool->add<BoomEffectFactory>();
        entryPool = t.world->instantiate("Prefabs/EntryPool");
        t.world->keepAcrossLoads(entryPool);
        entryPool->add<LevelItemFactory>();
    }

    StageAutoRestoreObjectPool& pool(engine::Node* n) {
        return *n->get<StageAutoRestoreObjectPool>();
    }
    // The old scene goes at the end of the frame run here. The pools also do their check in that
    // frame, so entries flagged beforehand are back by the time this returns.
    void visit(const char* scene) {
        t.world->loadScene(scene);
        t.frames(1);
    }
    // What the level map does when it is left.
    void returnEntries(const std::vector<LevelItem*>& items) {
        for (LevelItem* item : items) {
            // Both steps are needed: the move takes the entry out of the scene about to be
            // destroyed, and the flag makes the pool's next check take it back.
            item->node().setParent(entryPool, true);
            item->SetRestore(true);
        }
    }
};

TEST_F(FactoriesTest, FrontEndsAreReachableWhileTheyLive) {
    EXPECT_EQ(BoomEffectFactory::Instance, boomPool->get<BoomEffectFactory>());
    EXPECT_EQ(BoomEffectFactory::Instance->pool, &pool(boomPool));
    EXPECT_EQ(LevelItemFactory::Instance, entryPool->get<LevelItemFactory>());
    EXPECT_EQ(LevelItemFactory::Instance->pool, &pool(entryPool));

    // Once the nodes are gone, Instance must be null again, so that callers can test it instead of
    // following a dangling pointer.
    boomPool->destroy();
    entryPool->destroy();
    t.frames(1);
    EXPECT_EQ(BoomEffectFactory::Instance, nullptr);
    EXPECT_EQ(LevelItemFactory::Instance, nullptr);
}

TEST_F(FactoriesTest, ABurstGoesBackToItsPoolThreeSecondsAfterItShows) {
    BoomEffect* boom = BoomEffectFactory::Instance->CreateBoomEffect({1, 2, 0});
    ASSERT_NE(boom, nullptr);
    engine::Node& effect = boom->node();
    EXPECT_EQ(effect.parent(), boomPool);
    EXPECT_EQ(effect.localPosition(), (engine::Vec3{1, 2, 0}));
    EXPECT_TRUE(effect.activeSelf());
    EXPECT_FALSE(boom->Restore());
    EXPECT_EQ(pool(boomPool).IdleCount(), 0);
    EXPECT_EQ(pool(boomPool).ActiveCount(), 1);

    // A default frame is 1/60 s: 179 frames come to about 2.98 s, and the 180th completes the 3 s.
    t.frames(179);
    EXPECT_FALSE(boom->Restore());
    t.frames(1);  // 3 s
    EXPECT_TRUE(boom->Restore());
    // Being ready and being returned are one frame apart: the burst is still showing here, and the
    // check in the next frame hides it.
    EXPECT_TRUE(effect.activeSelf());
    t.frames(1);  // the pool's next check
    EXPECT_FALSE(effect.activeSelf());
    EXPECT_EQ(pool(boomPool).IdleCount(), 1);
    EXPECT_EQ(pool(boomPool).ActiveCount(), 0);

    // Reuse must find the BoomEffect already on the copy and restart its time. Adding another
    // would raise this count, and an expired timer would send the burst back at the next check.
    size_t components = effect.componentCount();
    EXPECT_EQ(BoomEffectFactory::Instance->CreateBoomEffect({3, 4, 0}), boom);
    EXPECT_EQ(effect.componentCount(), components);
    EXPECT_FALSE(boom->Restore());
    EXPECT_EQ(effect.localPosition(), (engine::Vec3{3, 4, 0}));
}

TEST_F(FactoriesTest, ABurstShownInALevelOutlivesTheLevelScene) {
    visit("Level");
    BoomEffect* boom = BoomEffectFactory::Instance->CreateBoomEffect({0, 0, 0});
    visit("Map");
    // The first burst is still showing, so this one needs a second copy. After 200 frames both
    // have passed their 3 s and the check that follows, which fills the two idle places.
    ASSERT_EQ(BoomEffectFactory::Instance->CreateBoomEffect({0, 0, 0})->node().parent(), boomPool);
    t.frames(200);
    EXPECT_FALSE(boom->node().activeSelf());
    EXPECT_EQ(pool(boomPool).ActiveCount(), 0);
    EXPECT_EQ(pool(boomPool).IdleCount(), 2);
}

TEST_F(FactoriesTest, EntriesReturnedOnLeavingAreReusedOnTheNextVisit) {
    visit("Map");
    engine::Node* page1 = t.world->find("Canvas/Page1");
    std::vector<LevelItem*> first;
    // Two entries come from the pre-warmed copies, and the third is made on demand because the
    // idle list is empty.
    for (int i = 1; i <= 3; ++i) {
        first.push_back(LevelItemFactory::Instance->CreateLevelItem("Level" + std::to_string(i),
                                                                    page1, {10.0f * i, 20, 0}));
        ASSERT_NE(first.back(), nullptr);
        engine::Node& entry = first.back()->node();
        EXPECT_EQ(entry.name(), "Level" + std::to_string(i));
        EXPECT_EQ(entry.parent(), page1);
        EXPECT_EQ(entry.localScale(), (engine::Vec3{1, 1, 1}));
        EXPECT_EQ(entry.localPosition(), (engine::Vec3{10.0f * i, 20, 0}));
        EXPECT_TRUE(entry.activeSelf());
        // An entry that already agreed here would be taken off the page by the pool's next check.
        EXPECT_FALSE(first.back()->Restore());
    }
    EXPECT_EQ(pool(entryPool).IdleCount(), 0);
    EXPECT_EQ(pool(entryPool).ActiveCount(), 3);

    // Leaving: the entries are handed back, and the scene goes at the end of this frame.
    returnEntries(first);
    visit("Level");
    EXPECT_EQ(pool(entryPool).IdleCount(), 2);
    EXPECT_EQ(pool(entryPool).ActiveCount(), 0);
    EXPECT_EQ(entryPool->childCount(), 2u);  // the third was one too many to keep

    visit("Map");
    // The map was loaded afresh, so pages have to be looked up again; nodes from the first visit
    // no longer exist.
    engine::Node* page2 = t.world->find("Canvas/Page2");
    LevelItem* again = LevelItemFactory::Instance->CreateLevelItem("Level4", page2, {0, -5, 0});
    // Entries were returned in the order of first, so its first two come back in that order, with
    // new names, parents and positions.
    EXPECT_EQ(again, first[0]);
    EXPECT_EQ(again->node().name(), "Level4");
    EXPECT_EQ(again->node().parent(), page2);
    EXPECT_EQ(again->node().localPosition(), (engine::Vec3{0, -5, 0}));
    EXPECT_EQ(again->node().componentCount(), 1u);  // the same LevelItem, not a second one
    EXPECT_FALSE(again->Restore());
    EXPECT_EQ(LevelItemFactory::Instance->CreateLevelItem("Level5", page2, {}), first[1]);
}

TEST_F(FactoriesTest, AnEntryLeftInItsSceneIsForgottenWhenTheSceneGoes) {
    visit("Map");
    engine::Node* page1 = t.world->find("Canvas/Page1");
    LevelItem* kept = LevelItemFactory::Instance->CreateLevelItem("Level1", page1, {});
    LevelItem* left = LevelItemFactory::Instance->CreateLevelItem("Level2", page1, {});
    // A NodeRef turns false when its node is destroyed. The raw pointer left would dangle after
    // the scene change, so it is not used again.
    engine::NodeRef leftNode = left->node().ref();
    returnEntries({kept});

    visit("Level");  // takes "Level2" with it
    t.frames(1);
    EXPECT_FALSE(leftNode);
    // Neither entry is out any more: "Level1" was returned, and "Level2" was dropped from the
    // count because its node is gone. Only the returned one is idle.
    EXPECT_EQ(pool(entryPool).ActiveCount(), 0);
    EXPECT_EQ(pool(entryPool).IdleCount(), 1);

    visit("Map");
    page1 = t.world->find("Canvas/Page1");
    EXPECT_EQ(LevelItemFactory::Instance->CreateLevelItem("Level1", page1, {}), kept);
    // The single idle entry has just been taken, so the pool has to make a new copy here and must
    // not offer the lost one.
    EXPECT_NE(LevelItemFactory::Instance->CreateLevelItem("Level2", page1, {}), nullptr);
    EXPECT_EQ(pool(entryPool).ActiveCount(), 2);
}

TEST_F(FactoriesTest, AFrontEndWithoutAPoolSaysSoAndMakesNothing) {
    engine::Node* bare = t.world->createNode("Bare");
    // Drops earlier messages, so that the two lines counted below are one from each front-end
    // added to the bare node.
    t.captured.clear();
    auto* entries = bare->add<LevelItemFactory>();
    auto* bursts = bare->add<BoomEffectFactory>();
    EXPECT_EQ(t.captured.lines().size(), 2u);
    EXPECT_TRUE(t.captured.contains("Bare: LevelItemFactory needs a StageAutoRestoreObjectPool"));
    EXPECT_EQ(entries->CreateLevelItem("Level1", bare, {}), nullptr);
    EXPECT_EQ(bursts->CreateBoomEffect({}), nullptr);
}

}  // namespace
