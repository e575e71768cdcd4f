/*
 * Drives the pool with a factory that numbers its ints and logs each call, so expectations read as
 * call lists. Take() hands out a wrapper, SetRestore() attaches a checker to it, and
 * CheckRestore() asks the checkers and takes back the objects whose checker agrees. The tests
 * share that one log, and takeCalls() empties it, so each expectation covers only the calls since
 * the previous one.
 */
#include "game/pool/active_restore_object_pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "counting_factory.h"

namespace {

using Com::ObjectPool::Pool::ActiveRestoreObjectPool;
using pool_testing::CountingFactory;
using pool_testing::Flag;
using Calls = std::vector<std::string>;

struct ActiveRestoreObjectPoolTest : ::testing::Test {
    std::shared_ptr<CountingFactory> factory = std::make_shared<CountingFactory>();
    // Must follow factory, which its initializer reads. The tests hand out at most four objects,
    // so a return fits the idle room and logs "deactivate", not "destroy".
    ActiveRestoreObjectPool<int> pool{factory, 4};
};

TEST_F(ActiveRestoreObjectPoolTest, AnObjectComesBackAtTheFirstCheckItsCheckerAgrees) {
    auto wrapper = pool.Take();
    EXPECT_EQ(wrapper->Get(), 1);
    EXPECT_EQ(wrapper->Restore(), nullptr);
    pool.CheckRestore();  // no checker yet: stays out
    Flag flag;
    wrapper->SetRestore(&flag);
    pool.CheckRestore();
    pool.CheckRestore();
    EXPECT_EQ(pool.ActiveCount(), 1);
    EXPECT_EQ(factory->takeCalls(), (Calls{"create 1 on"}));

    flag.value = true;
    pool.CheckRestore();
    EXPECT_EQ(factory->takeCalls(), (Calls{"deactivate 1"}));
    EXPECT_EQ(pool.ActiveCount(), 0);
    EXPECT_EQ(pool.IdleCount(), 1);

    int asked = flag.asked;
    pool.CheckRestore();
    EXPECT_EQ(flag.asked, asked);  // no longer in the check list
}

TEST_F(ActiveRestoreObjectPoolTest, ACheckWalksOnPastTheObjectsItReturns) {
    // The refusing object stands third, so the return of 4 shows that the walk goes on both after
    // removals and after a refusal.
    Flag yes(true), no(false);
    pool.Take()->SetRestore(&yes);
    pool.Take()->SetRestore(&yes);
    pool.Take()->SetRestore(&no);
    pool.Take()->SetRestore(&yes);
    factory->takeCalls();

    pool.CheckRestore();
    EXPECT_EQ(factory->takeCalls(), (Calls{"deactivate 1", "deactivate 2", "deactivate 4"}));
    EXPECT_EQ(pool.ActiveCount(), 1);
    EXPECT_EQ(pool.Take()->Get(), 1);
}

TEST_F(ActiveRestoreObjectPoolTest, AnObjectGivenBackByHandIsNotGivenBackAgain) {
    Flag yes(true);
    auto wrapper = pool.Take();
    wrapper->SetRestore(&yes);
    pool.Restore(wrapper);
    pool.CheckRestore();
    // The wrapper is already back: a second return must add no "deactivate 1" and must not push
    // the active count to -1.
    pool.Restore(wrapper);
    EXPECT_EQ(factory->takeCalls(), (Calls{"create 1 on", "deactivate 1"}));
    EXPECT_EQ(pool.ActiveCount(), 0);
    EXPECT_EQ(pool.IdleCount(), 1);
}

TEST_F(ActiveRestoreObjectPoolTest, ClearDestroysIdleAndHandedOutAndKeepsTheCount) {
    pool.AddObject();
    pool.AddObject();
    Flag yes(true);
    pool.Take()->SetRestore(&yes);  // 1
    factory->takeCalls();

    pool.Clear();
    // Idle objects go first, then those handed out. Object 1 stays in the active count but leaves
    // the check list, so its agreeing checker causes no further call.
    EXPECT_EQ(factory->takeCalls(), (Calls{"destroy 2", "destroy 1"}));
    EXPECT_EQ(pool.IdleCount(), 0);
    EXPECT_EQ(pool.ActiveCount(), 1);
    pool.CheckRestore();
    EXPECT_TRUE(factory->takeCalls().empty());
}

TEST_F(ActiveRestoreObjectPoolTest, AVanishedObjectIsDroppedWithoutAskingOrTouchingIt) {
    Flag no(false);
    auto lost = pool.Take();
    lost->SetRestore(&no);
    auto kept = pool.Take();
    kept->SetRestore(&no);
    // Only object 1 is marked as gone. Both wrappers share one flag, so its count tells how many
    // of them were asked.
    factory->gone = {lost->Get()};
    factory->takeCalls();

    pool.CheckRestore();
    EXPECT_EQ(pool.ActiveCount(), 1);
    EXPECT_EQ(no.asked, 1);  // only the kept one was asked
    pool.Clear();
    EXPECT_EQ(factory->takeCalls(), (Calls{"destroy 2"}));
}

}  // namespace
