/*
 * Checks the basic pool, which hands out plain ints rather than wrappers, against the factory's
 * call log. Take() reuses the oldest idle object or makes one, and Restore() deactivates an object
 * into the idle list or destroys it when the list is full. The second constructor argument is that
 * idle limit; it does not limit how many objects may be out at once.
 */
#include "game/pool/base_object_pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "counting_factory.h"
#include "game/pool/active_restore_object_pool.h"

namespace {

using Com::ObjectPool::Pool::ActiveRestoreObjectPool;
using Com::ObjectPool::Pool::BaseObjectPool;
using Com::ObjectPool::Pool::ObjectPoolExeception;
using pool_testing::CountingFactory;
using Calls = std::vector<std::string>;

struct BaseObjectPoolTest : ::testing::Test {
    std::shared_ptr<CountingFactory> factory = std::make_shared<CountingFactory>();
};

// Returns the text of the pool's own exception, or a marker that matches no expected message if
// construction succeeds. Another exception type would pass through and fail the test.
template <typename Pool>
std::string refusal() {
    try {
        Pool pool(nullptr, 3);
    } catch (const ObjectPoolExeception& e) {
        return e.what();
    }
    return "(no exception)";
}

TEST(ObjectPoolLibrary, BothPoolsRefuseAMissingFactory) {
    EXPECT_EQ(refusal<BaseObjectPool<int>>(), "factory can not be null");
    EXPECT_EQ(refusal<ActiveRestoreObjectPool<int>>(), "factory can not be null");
}

TEST_F(BaseObjectPoolTest, WithNoIdleRoomEveryTakeMakesAndEveryRestoreDestroys) {
    BaseObjectPool<int> pool(factory, 0);
    // With room for zero idle objects this makes nothing, which is why the first logged call is
    // the "create 1 on" of the Take() below.
    pool.AddObject();
    int a = pool.Take();
    pool.Restore(a);
    int b = pool.Take();
    pool.Restore(b);
    EXPECT_EQ(factory->takeCalls(),
              (Calls{"create 1 on", "destroy 1", "create 2 on", "destroy 2"}));
    EXPECT_EQ(pool.IdleCount(), 0);
    EXPECT_EQ(pool.ActiveCount(), 0);
}

TEST_F(BaseObjectPoolTest, TakingFromAnEmptyPoolMakesAnActiveObject) {
    BaseObjectPool<int> pool(factory, 4);
    EXPECT_EQ(pool.Take(), 1);
    EXPECT_EQ(factory->takeCalls(), (Calls{"create 1 on"}));
    EXPECT_EQ(pool.ActiveCount(), 1);
    EXPECT_EQ(pool.IdleCount(), 0);
}

TEST_F(BaseObjectPoolTest, PreWarmingStopsWhenTheIdleListIsFull) {
    BaseObjectPool<int> pool(factory, 2);
    // Calls three and four find the two places filled and return without asking the factory for an
    // object.
    for (int i = 0; i < 4; ++i) pool.AddObject();
    EXPECT_EQ(factory->takeCalls(), (Calls{"create 1 off", "create 2 off"}));
    EXPECT_EQ(pool.IdleCount(), 2);
    EXPECT_EQ(pool.ActiveCount(), 0);
}

TEST_F(BaseObjectPoolTest, IdleObjectsAreReusedInTheOrderTheyCameBack) {
    BaseObjectPool<int> pool(factory, 3);
    // Declarators are initialized left to right, so a, b and c are 1, 2 and 3. The return order 2,
    // 3, 1 differs from both the order of taking and its reverse, so only a first-in, first-out
    // list passes.
    int a = pool.Take(), b = pool.Take(), c = pool.Take();
    pool.Restore(b);
    pool.Restore(c);
    pool.Restore(a);
    factory->takeCalls();

    EXPECT_EQ(pool.Take(), b);
    EXPECT_EQ(pool.Take(), c);
    EXPECT_EQ(pool.Take(), a);
    EXPECT_EQ(factory->takeCalls(), (Calls{"activate 2", "activate 3", "activate 1"}));
    EXPECT_EQ(pool.ActiveCount(), 3);
}

TEST_F(BaseObjectPoolTest, ObjectsBeyondTheIdleRoomAreDestroyedOnReturn) {
    BaseObjectPool<int> pool(factory, 1);
    int a = pool.Take(), b = pool.Take();
    factory->takeCalls();
    pool.Restore(a);
    pool.Restore(b);
    // Object 2 finds the single place occupied and is destroyed directly, with no "deactivate 2"
    // before it.
    EXPECT_EQ(factory->takeCalls(), (Calls{"deactivate 1", "destroy 2"}));
    EXPECT_EQ(pool.IdleCount(), 1);
    EXPECT_EQ(pool.ActiveCount(), 0);
}

TEST_F(BaseObjectPoolTest, ClearDestroysTheIdleAndKeepsCountingTheHandedOut) {
    BaseObjectPool<int> pool(factory, 3);
    pool.AddObject();
    pool.AddObject();
    pool.Take();  // the oldest idle one, 1
    factory->takeCalls();

    pool.Clear();
    EXPECT_EQ(factory->takeCalls(), (Calls{"destroy 2"}));
    EXPECT_EQ(pool.IdleCount(), 0);
    EXPECT_EQ(pool.ActiveCount(), 1);
    // The factory had made 1 and 2, and Clear() left nothing idle, so this take makes number 3.
    EXPECT_EQ(pool.Take(), 3);
}

TEST_F(BaseObjectPoolTest, VanishedObjectsAreForgottenWithoutBeingTouched) {
    BaseObjectPool<int> pool(factory, 3);
    pool.AddObject();
    pool.AddObject();
    int out = pool.Take();  // 1
    // One vanished object is handed out and the other is idle, which covers both places where the
    // pool has to ask IsGone().
    factory->gone = {out, 2};
    factory->takeCalls();

    // Returning a vanished object lowers the active count but neither deactivates it nor puts it
    // in the idle list.
    pool.Restore(out);
    EXPECT_EQ(pool.ActiveCount(), 0);
    EXPECT_EQ(pool.Take(), 3);  // idle 2 is skipped, not handed out
    EXPECT_EQ(factory->takeCalls(), (Calls{"create 3 on"}));
    EXPECT_EQ(pool.IdleCount(), 0);
}

}  // namespace
