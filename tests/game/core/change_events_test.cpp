/*
 * Checks the contract of the static PlayerSystemEvents: handlers run in the order they were added,
 * duplicates count separately, and a raise works on the list as it stood when it began. Handlers
 * are identified by an owner address, with a member function or a lambda attached. One test also
 * adds and removes handlers from several threads at once.
 */
#include "game/core/change_events.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Listeners share one log through the pointer, so the order of calls between them can be compared.
// Amounts are cut to whole numbers to keep the text short.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnCoin(float from, float to) {
        log->push_back(name + ":" + std::to_string(static_cast<int>(from)) + "->" +
                       std::to_string(static_cast<int>(to)));
    }
};

struct ChangeEventsTest : ::testing::Test {
    // The events are static and outlive the test, while the handlers point to its local variables.
    // Handlers left behind would be called with dangling pointers by a later raise.
    void TearDown() override { PlayerSystemEvents::ClearAllEvents(); }
    std::vector<std::string> log;
};

TEST_F(ChangeEventsTest, RaisingWithoutHandlersDoesNothing) {
    PlayerSystemEvents::OnRefreshCoin(1, 2);
    PlayerSystemEvents::OnReloadScene();
    EXPECT_EQ(PlayerSystemEvents::EventRefreshCoin.HandlerCount(), 0u);
}

TEST_F(ChangeEventsTest, SameHandlerTwiceRunsTwiceAndRemovingTakesTheLastOne) {
    Listener a{&log, "a"}, b{&log, "b"};
    auto& e = PlayerSystemEvents::EventRefreshCoin;
    e.Add(&a, &Listener::OnCoin);
    e.Add(&b, &Listener::OnCoin);
    e.Add(&a, &Listener::OnCoin);
    PlayerSystemEvents::OnRefreshCoin(1, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1->2", "b:1->2", "a:1->2"}));
    log.clear();
    // Removal takes the last match: a, b, a becomes a, b. Taking the first would leave b, a, which
    // the next comparison would catch.
    e.Remove(&a, &Listener::OnCoin);
    PlayerSystemEvents::OnRefreshCoin(2, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"a:2->3", "b:2->3"}));
    e.Remove(&a, &Listener::OnCoin);
    e.Remove(&b, &Listener::OnCoin);
    EXPECT_EQ(e.HandlerCount(), 0u);
}

TEST_F(ChangeEventsTest, HandlersMayChangeTheListWhileTheEventIsRaised) {
    auto& e = PlayerSystemEvents::EventRefreshTime;
    int selfCalls = 0, lateCalls = 0, victimCalls = 0;
    // The values do not matter. The addresses serve as the identity by which a lambda can be
    // removed later.
    int selfKey = 0, lateKey = 0, victimKey = 0;
    e.Add(&selfKey, [&] {
        ++selfCalls;
        e.Remove(&selfKey);                     // removes itself
        e.Add(&lateKey, [&] { ++lateCalls; });  // subscribes someone new
        e.Remove(&victimKey);                   // unsubscribes someone later in the list
    });
    e.Add(&victimKey, [&] { ++victimCalls; });

    PlayerSystemEvents::OnRefreshTime();
    // The raise in progress finishes over the list it started with.
    EXPECT_EQ(selfCalls, 1);
    // The victim was removed before its turn but still runs, because it was in the list when the
    // raise began. The late handler was not, so it waits for the next raise.
    EXPECT_EQ(victimCalls, 1);
    EXPECT_EQ(lateCalls, 0);

    // By now the list holds just the late handler, since the other two were removed during the
    // first raise.
    PlayerSystemEvents::OnRefreshTime();
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(victimCalls, 1);
    EXPECT_EQ(lateCalls, 1);
}

TEST_F(ChangeEventsTest, NestedRaisesRunInOrderWithinOneRaise) {
    // These are left uninitialised because just their addresses are used.
    int keys[3];
    PlayerSystemEvents::EventSelectLevels.Add(&keys[0], [&](int index) {
        log.push_back("levels " + std::to_string(index));
        PlayerSystemEvents::OnChangeSection(index);
    });
    PlayerSystemEvents::EventChangeSection.Add(&keys[1], [&](int index) {
        log.push_back("section " + std::to_string(index));
        PlayerSystemEvents::OnRefreshLevels(index);
    });
    PlayerSystemEvents::EventRefreshLevels.Add(
        &keys[2], [&](int index) { log.push_back("refresh " + std::to_string(index)); });
    // Each handler logs before it raises the next event, and a nested raise runs to its end before
    // returning, so the log reads from the outermost event inwards.
    PlayerSystemEvents::OnSelectLevels(2);
    EXPECT_EQ(log, (std::vector<std::string>{"levels 2", "section 2", "refresh 2"}));
}

TEST_F(ChangeEventsTest, ConcurrentAddsAndRemovesLoseNothing) {
    auto& e = PlayerSystemEvents::EventRefreshStore;
    constexpr int kThreads = 4, kEach = 500;
    // Sized once before the threads start, so the addresses stay fixed. Each thread uses its own
    // stretch of 500 keys and never removes the handler of another.
    std::vector<int> keys(kThreads * kEach);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while the threads run.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) e.Add(&keys[t * kEach + i], [](int) {});
            // Take back every other one.
            for (int i = 0; i < kEach; i += 2) e.Remove(&keys[t * kEach + i]);
        });
    }
    for (auto& th : threads) th.join();
    // 2000 handlers are added and 250 are taken back by each of the 4 threads, which leaves 1000.
    // The count is read after the joins, when no thread can still change it.
    EXPECT_EQ(e.HandlerCount(), static_cast<size_t>(kThreads * kEach / 2));
}

}  // namespace
