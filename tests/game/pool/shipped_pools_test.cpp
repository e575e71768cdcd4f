#include <gtest/gtest.h>

#include "../game_fixture.h"
#include "game/config/conf.h"
#include "game/panels/level_item.h"
#include "game/pool/boom_effect.h"
#include "game/pool/boom_effect_factory.h"
#include "game/pool/level_item_factory.h"
#include "game/pool/stage/stage_auto_restore_object_pool.h"

namespace {

// The two pools as the shipped templates and the start-up make them.
TEST(ShippedPools, StartUpMakesBothPoolsReadyAndLargeEnough) {
    game_testing::GameFixture game;
    game.startProcess();

    ASSERT_NE(LevelItemFactory::Instance, nullptr);
    ASSERT_NE(LevelItemFactory::Instance->pool, nullptr);
    auto& entries = *LevelItemFactory::Instance->pool;
    EXPECT_EQ(entries.mould, "Prefabs/LevelItem");
    // Room for an entry per configured level, so that the map never destroys entries.
    EXPECT_GE(entries.maxCount, static_cast<int>(ServerBase::Config::Conf::Level.size()));
    EXPECT_GT(entries.initCount, 0);
    EXPECT_EQ(entries.IdleCount(), entries.initCount);

    ASSERT_NE(BoomEffectFactory::Instance, nullptr);
    ASSERT_NE(BoomEffectFactory::Instance->pool, nullptr);
    auto& bursts = *BoomEffectFactory::Instance->pool;
    EXPECT_EQ(bursts.mould, "Prefabs/BoomEffect");
    EXPECT_GT(bursts.initCount, 0);
    EXPECT_EQ(bursts.IdleCount(), bursts.initCount);

    engine::Node* map = game.world->createNode("Page");
    EXPECT_NE(LevelItemFactory::Instance->CreateLevelItem("Level1", map, {0, 0, 0}), nullptr);
    EXPECT_NE(BoomEffectFactory::Instance->CreateBoomEffect({0, 0, 0}), nullptr);
    // Other services may report their own missing resources; none of it is ours.
    for (const char* ours : {"Prefabs/", "StageAutoRestoreObjectPool", "Factory"}) {
        EXPECT_EQ(game.captured.count(ours), 0u) << ours;
    }
}

}  // namespace
