// The daily sign-in over the main menu, on a manual clock moved across days and midnight.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"
#include "game/config/conf.h"
#include "game/config/define.h"
#include "game/config/global_config.h"
#include "game/core/game_host.h"
#include "game/core/player_system.h"
#include "game/panels/get_coin_panel.h"
#include "game/panels/get_panel.h"
#include "game/panels/setup_panel.h"
#include "game/panels/sign_item.h"
#include "game/panels/sign_panel.h"
#include "game/services/global.h"
#include "game/ui/ui_manager.h"
#include "sign_fixture.h"

namespace {

using ServerBase::Config::Conf;
using Strings = std::vector<std::string>;
using game_testing::SignFixture;

constexpr int kGoldPencil = 107;  // the seventh day of the first loop

// Every test starts signed in to nothing, with 100 coins, the English language and a listener that
// counts the hint events. Steps on the panel and the clock go through SignFixture; results are
// read from PlayerSystem, where the stored values are the ones that survive a relaunch.
struct SignIn : ::testing::Test {
    SignFixture s;
    int hintEvents = 0;

    void SetUp() override {
        s.launch();
        PlayerSystem::EventRefreshFreeHintTimes.Add(this, [this] { ++hintEvents; });
    }
    // The listener captures this, and the event outlives the fixture. Left in place, it would call
    // into a destroyed object in a later test.
    void TearDown() override { PlayerSystem::EventRefreshFreeHintTimes.Remove(this); }

    // The store as a player `days` into a loop would leave it yesterday.
    void signedYesterday(int days, bool firstLoopDone) {
        // The three values are what the panel decides from. With signedYesterday(6, false) the
        // next show offers record 7, with signedYesterday(6, true) record 14, and the date of
        // yesterday leaves today's reward open.
        PlayerSystem::SetSignDays(days);
        PlayerSystem::SetCompleteFirstSevenDaysSign(firstLoopDone);
        PlayerSystem::SetLastSignTime(s.m.clock.nowLocal().addDays(-1));
    }
    // False both for a hidden node and for one that does not exist.
    bool shown(const std::string& path) const {
        engine::Node* n = s.m.find("Canvas/SignPanel/" + path);
        return n && n->activeInHierarchy();
    }
    // Only to be called once the reward panel has been opened; the tests assert that first.
    GetPanel& reward() const { return *s.m.find("Canvas/GetPanel")->get<GetPanel>(); }
    static std::string request(const std::string& name, int amount) {
        // The whole message is compared as one string, so the order of the keys counts as well as
        // the values. request("Coin", 150) begins with "rewardName":"Coin" and "rewardNum":150.
        return "{\"rewardName\":\"" + name + "\",\"rewardNum\":" + std::to_string(amount) +
               ",\"userId\":\"\",\"mediaExtra\":\"\",\"gameLevel\":0}";
    }
    void answerVideo() {
        s.m.bridge.answer("OnShowRewardsVideoAdFinished");
        // Lets the answer reach the panel before the test looks at the result.
        s.m.frames(2);
    }
};

// The indices below n, in the order in which ticked() returns them: upTo(3) is 0, 1, 2 and upTo(0)
// is empty.
std::vector<int> upTo(int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(i);
    return out;
}

TEST_F(SignIn, ANewPlayerSeesTheFirstLoopAtDayOne) {
    SignPanel& panel = s.show();
    EXPECT_EQ(s.todayId(), 1);
    EXPECT_FALSE(panel.isReceivedToday);
    EXPECT_FALSE(panel.isShowSetup);  // as the main menu opens it
    EXPECT_EQ(s.highlighted(), 0);
    EXPECT_TRUE(s.ticked().empty());
    EXPECT_TRUE(shown("TrebleGetButton"));
    EXPECT_TRUE(shown("SingleGetButton"));
    EXPECT_FALSE(shown("GetButton"));
    EXPECT_FALSE(shown("Received"));
    EXPECT_EQ(panel.coin->text(), "100");
    auto loop = GlobalConfig::GetSignListFromLoopType(Define::LoopType::FirstSevenDays);
    ASSERT_EQ(loop.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.cell(i).title->text(), loop[i]->dayTextEnglish);
        EXPECT_EQ(s.cell(i).text->text(), loop[i]->textShowEnglish);
    }
    EXPECT_EQ(s.analytics(), (Strings{"n_event_sign"}));
    // Looking is not taking: the show alone must leave the count at zero.
    EXPECT_EQ(PlayerSystem::GetSignDays(), 0);
    EXPECT_FALSE(PlayerSystem::GetCompleteFirstSevenDaysSign());
}

// One reward a day, every day for sixteen days: the first loop once, then the second one
// over and over, each reward paid where it belongs.
TEST_F(SignIn, ConsecutiveDaysWalkBothLoops) {
    struct Day {
        int id;              // the record offered
        bool firstLoopDone;  // stored once the day is shown
    };
    // Sixteen days are enough to pass both seams. Day eight moves from record 7 to record 8 and
    // sets the flag for good; day fifteen returns from record 14 to record 8, not to record 1.
    const Day days[] = {
        {1, false}, {2, false}, {3, false}, {4, false}, {5, false}, {6, false},
        {7, false}, {8, true},  {9, true},  {10, true}, {11, true}, {12, true},
        {13, true}, {14, true}, {8, true},  {9, true},
    };
    int dayNumber = 0;
    for (const Day& d : days) {
        SCOPED_TRACE(testing::Message() << "day " << dayNumber << ", record " << d.id);
        // The clock moves on without a relaunch, so each show has to find out by itself that a new
        // day has come.
        s.m.clock.set(SignFixture::day(dayNumber++));
        s.show();
        const auto& sign = Conf::Sign.at(d.id);
        // Both loops use the same seven cells: record 7 lies in cell 6, record 8 in cell 0 and
        // record 14 in cell 6.
        int index = (d.id - 1) % 7;
        ASSERT_EQ(s.todayId(), d.id);
        EXPECT_EQ(PlayerSystem::GetCompleteFirstSevenDaysSign(), d.firstLoopDone);
        EXPECT_EQ(s.highlighted(), index);
        EXPECT_EQ(s.ticked(), upTo(index));
        // Coins and hints share the single button, while an item has the get button to itself.
        EXPECT_EQ(shown("GetButton"), sign.rewardType == Define::RewardType::Item);
        EXPECT_EQ(shown("SingleGetButton"), sign.rewardType != Define::RewardType::Item);

        // Read before the reward is taken, because the purse grows from day to day and only the
        // difference belongs to this one.
        int coins = PlayerSystem::GetCoin();
        int hints = PlayerSystem::GetFreeHitTimes();
        ASSERT_TRUE(s.take());

        EXPECT_EQ(PlayerSystem::GetCoin() - coins,
                  sign.rewardType == Define::RewardType::Coin ? sign.rewardValue : 0);
        EXPECT_EQ(PlayerSystem::GetFreeHitTimes() - hints,
                  sign.rewardType == Define::RewardType::Hint ? sign.rewardValue : 0);
        EXPECT_TRUE(s.open("GetPanel"));
        // The stored count is the place within the loop, not the total of days: after record 8 it
        // is 1 again.
        EXPECT_EQ(PlayerSystem::GetSignDays(), index + 1);
        EXPECT_TRUE(PlayerSystem::GetIsReceivedToday());
        EXPECT_TRUE(s.panel().isReceivedToday);
        EXPECT_EQ(s.todayId(), d.id);  // the day just taken stays marked
        EXPECT_EQ(s.highlighted(), index);
        EXPECT_EQ(s.ticked(), upTo(index + 1));
        EXPECT_TRUE(shown("Received"));
        // Closed so that tomorrow's check for an open reward panel cannot be met by today's.
        UIManager::ClosePanel<GetPanel>();
    }
    // Record 7 comes up once in the sixteen days, so the pencil must have been granted exactly
    // once.
    EXPECT_EQ(PlayerSystem::GetItem(kGoldPencil), 1);
}

TEST_F(SignIn, ASecondVisitOnTheSameDayTakesNothing) {
    s.show();
    ASSERT_TRUE(s.take());
    int coins = PlayerSystem::GetCoin();
    int hints = PlayerSystem::GetFreeHitTimes();
    // The time of the taking is kept, as a refused second attempt must not move it either.
    engine::DateTime stamped = PlayerSystem::GetLastSignTime();
    s.m.bridge.clear();

    // Every handler, and the panel opened again later that day, and after a relaunch.
    SignPanel& panel = s.panel();
    panel.OnSingleGetClick();
    panel.OnTrebleGetClick();
    panel.OnGetClick();
    // The video's end is reported without any video asked for; on a day already taken it must pay
    // nothing.
    panel.OnWatchVideoFinished();
    s.m.clock.advanceHours(10);
    s.show();
    // The ten and the four hours must stay within one date: from nine in the morning they lead to
    // 19:00 and then 23:00. The relaunch shows that the taken day is known from the store and not
    // only from memory.
    s.relaunch(s.m.clock.nowLocal().addHours(4));
    s.show();

    EXPECT_EQ(PlayerSystem::GetCoin(), coins);
    EXPECT_EQ(PlayerSystem::GetFreeHitTimes(), hints);
    EXPECT_EQ(PlayerSystem::GetSignDays(), 1);
    // Equal to the first stamp, so neither the handlers nor the later shows have written a new
    // one.
    EXPECT_EQ(PlayerSystem::GetLastSignTime(), stamped);
    EXPECT_TRUE(s.m.bridge.textsOf("showRewardsVideoAd").empty());
    EXPECT_TRUE(shown("Received"));
    EXPECT_FALSE(shown("GetButton"));
    EXPECT_FALSE(shown("TrebleGetButton"));
    EXPECT_FALSE(shown("SingleGetButton"));
    EXPECT_EQ(s.ticked(), upTo(1));
    EXPECT_EQ(s.highlighted(), 0);
    EXPECT_EQ(s.todayId(), 1);
}

TEST_F(SignIn, TwoQuickTapsTakeOnce) {
    s.show();
    s.m.frames(40);  // past the opening
    engine::Node* button = s.m.find("Canvas/SignPanel/SingleGetButton");
    ASSERT_TRUE(s.m.tap(*button));
    // Follows at once, with no extra frames between, so the second tap comes while the first is
    // still being dealt with.
    ASSERT_TRUE(s.m.tap(*button));
    s.m.frames(30);
    // The 100 of the launch plus 50, paid once; a second payment would make it 200.
    EXPECT_EQ(PlayerSystem::GetCoin(), 150);
    EXPECT_EQ(PlayerSystem::GetSignDays(), 1);
    EXPECT_EQ(s.sent("n_event_sign_get"), 1u);
}

// Days do not need to follow each other: a return after a gap goes on where the row was.
TEST_F(SignIn, AReturnAfterAGapContinuesTheRow) {
    struct Case {
        int taken;        // consecutive days taken from the start
        int away;         // days between the last one and the return
        int id;           // offered on return
        bool loopSwitch;  // the first loop is over by then
    };
    // The last two cases end in the second loop. Nine days taken are the seven of the first loop
    // and two of the second, so the return offers its third record, which is 10.
    const Case cases[] = {
        {2, 3, 3, false}, {1, 30, 2, false}, {6, 5, 7, false}, {7, 10, 8, true}, {9, 4, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.taken << " taken, " << c.away << " days away");
        // The store is kept by a relaunch, so the sign-in of the case before has to be removed
        // first; the relaunch then starts the game on that empty record.
        s.forget();
        s.relaunch(SignFixture::day(0));
        for (int d = 0; d < c.taken; ++d) {
            s.m.clock.set(SignFixture::day(d));
            s.show();
            ASSERT_TRUE(s.take());
            UIManager::ClosePanel<GetPanel>();
        }
        // Days are counted from 0, so the last one taken is taken - 1. For two taken and three
        // away this is day(4), three days after day(1), at 18:00.
        s.relaunch(SignFixture::day(c.taken - 1 + c.away, 18));
        s.show();
        EXPECT_EQ(s.todayId(), c.id);
        EXPECT_EQ(PlayerSystem::GetCompleteFirstSevenDaysSign(), c.loopSwitch);
        EXPECT_FALSE(s.panel().isReceivedToday);
        // The highlight goes to the cell of the offered record, with no cells skipped for the days
        // missed.
        EXPECT_EQ(s.highlighted(), (c.id - 1) % 7);
    }
}

// The day is the calendar date of the device's clock, whatever the hour.
TEST_F(SignIn, TheNextRewardComesWithTheNextCalendarDate) {
    struct Case {
        engine::DateTime takenAt, openedAt;
        bool available;
    };
    // The time passed does not count, only the date. One second over midnight is enough for the
    // next reward, while 23:59:59 on the same date is not. The last case adds 11.9 hours to noon
    // and ends at 23:54, still the same day.
    const Case cases[] = {
        {SignFixture::day(0, 23, 59, 58), SignFixture::day(0, 23, 59, 59), false},
        {SignFixture::day(0, 23, 59, 59), SignFixture::day(1, 0, 0, 0), true},
        {SignFixture::day(0, 0, 0, 0), SignFixture::day(0, 23, 59, 59), false},
        {SignFixture::day(0, 0, 0, 1), SignFixture::day(1, 0, 0, 1), true},
        {SignFixture::day(0, 12), SignFixture::day(0, 12).addHours(11.9), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.takenAt.toText() + " then " + c.openedAt.toText());
        s.forget();
        s.relaunch(c.takenAt);
        s.show();
        ASSERT_TRUE(s.take());
        UIManager::ClosePanel<GetPanel>();
        s.m.clock.set(c.openedAt);
        s.show();
        EXPECT_EQ(s.panel().isReceivedToday, !c.available);
        // A day already taken goes on showing its own record, so the ID stays 1 until the date
        // changes.
        EXPECT_EQ(s.todayId(), c.available ? 2 : 1);
        EXPECT_EQ(shown("SingleGetButton"), c.available);
        EXPECT_EQ(shown("Received"), !c.available);
        int days = PlayerSystem::GetSignDays();
        // Called in both cases, and its result is left aside on purpose: with no button on offer
        // it returns false and the count must stay as it was.
        s.take();
        EXPECT_EQ(PlayerSystem::GetSignDays(), c.available ? days + 1 : days);
        UIManager::ClosePanel<GetPanel>();
    }
}

// A treble reward is paid by a finished video only, and once.
TEST_F(SignIn, ATrebleFiftyCoinsPaysOneHundredFiftyOnceForAFinishedVideo) {
    struct Case {
        int presses, answers;
        bool paid;
    };
    // The cases vary the presses and the answers independently. Without an answer nothing is paid,
    // however the video was asked for; with two presses and two answers the second answer finds
    // the day already taken.
    for (Case c : {Case{1, 0, false}, Case{1, 1, true}, Case{1, 2, true}, Case{2, 1, true},
                   Case{2, 2, true}}) {
        SCOPED_TRACE(testing::Message() << c.presses << " presses, " << c.answers << " answers");
        s.forget();
        s.relaunch(SignFixture::day(0));
        // forget() leaves the coins alone and the relaunch keeps them, so the payment is measured
        // against the purse of this case.
        int coins = PlayerSystem::GetCoin();
        SignPanel& panel = s.show();
        ASSERT_EQ(s.todayId(), 1);  // fifty coins
        s.m.bridge.clear();
        for (int i = 0; i < c.presses; ++i) panel.OnTrebleGetClick();
        for (int i = 0; i < c.answers; ++i) answerVideo();

        EXPECT_EQ(PlayerSystem::GetCoin() - coins, c.paid ? 150 : 0);
        // The amount in memory and the stored one must agree after the payment, or the coins would
        // change at the next launch.
        EXPECT_EQ(PlayerSystem::Coins, PlayerSystem::GetCoin());
        EXPECT_EQ(PlayerSystem::GetSignDays(), c.paid ? 1 : 0);
        EXPECT_EQ(s.open("GetPanel"), c.paid);
        // One identical request for each press, as the day is not taken until a video has
        // finished. The amount asked for is already the trebled one, 3 times 50.
        EXPECT_EQ(s.m.bridge.textsOf("showRewardsVideoAd"),
                  Strings(static_cast<size_t>(c.presses), request("Coin", 150)));
        EXPECT_EQ(s.sent("n_video_event_sign"), c.paid ? 1u : 0u);
        // The day is part of the event's name, here day 1. Like the general event it is sent on
        // payment, not on the press.
        EXPECT_EQ(s.sent("n_video_1days_treble"), c.paid ? 1u : 0u);
        if (!c.paid) {
            // Nothing lost: the single get is still there and pays the plain amount.
            EXPECT_TRUE(shown("SingleGetButton"));
            // take() goes by the visible button, so this also shows that the request for a video
            // has not used up or hidden the plain offer.
            EXPECT_TRUE(s.take());
            EXPECT_EQ(PlayerSystem::GetCoin() - coins, 50);
        }
    }
}

TEST_F(SignIn, AVideoEndingAfterTheSingleGetAddsNothing) {
    SignPanel& panel = s.show();
    panel.OnTrebleGetClick();
    // The plain reward is taken while the video asked for above is still open, so its end arrives
    // on a day that is already taken.
    ASSERT_TRUE(s.take());
    answerVideo();
    // 100 and the single 50. Had the video been paid as well, there would be 150 more.
    EXPECT_EQ(PlayerSystem::GetCoin(), 150);
    EXPECT_EQ(PlayerSystem::GetSignDays(), 1);
    // Nor does it pay the next day's reward when it turns up then.
    s.m.clock.set(SignFixture::day(1));
    s.show();
    // Today's reward is open again, so the taken day no longer stands in the way of the answer;
    // the request itself has to be known as out of date.
    answerVideo();
    EXPECT_EQ(PlayerSystem::GetSignDays(), 1);
    // The second day gives a hint, so a late payment would show up here as well as in the count of
    // days.
    EXPECT_EQ(PlayerSystem::GetFreeHitTimes(), 0);
}

// Hints are granted here, the reward panel only shows them.
TEST_F(SignIn, AHintRewardIsAddedByThePanelNotByTheRewardShow) {
    struct Case {
        bool treble;
        int added;
    };
    for (Case c : {Case{false, 1}, Case{true, 3}}) {
        SCOPED_TRACE(c.treble ? "treble" : "single");
        s.forget();
        // After forget() the store is filled for the case by signedYesterday(), which works from
        // the clock; the relaunch must therefore come before it.
        s.relaunch(SignFixture::day(3));
        signedYesterday(1, false);  // today: the second day, one hint
        // A relaunch is a new process: the events start without listeners.
        PlayerSystem::EventRefreshFreeHintTimes.Add(this, [this] { ++hintEvents; });
        PlayerSystem::FreeHintTimes = 2;
        // The count in memory and the stored one both start at 2, so the checks below can show
        // that each of them grew.
        PlayerSystem::SetFreeHintTimes(2);
        // Reset last, after the counts have been set up, so that only events from taking the
        // reward are counted.
        hintEvents = 0;
        int coins = PlayerSystem::GetCoin();
        SignPanel& panel = s.show();
        ASSERT_EQ(s.todayId(), 2);
        s.m.bridge.clear();
        if (c.treble) {
            panel.OnTrebleGetClick();
            answerVideo();
            EXPECT_EQ(s.m.bridge.textsOf("showRewardsVideoAd"),
                      (Strings{request("FreeHintTimes", 3)}));
            EXPECT_EQ(s.sent("n_video_2days_treble"), 1u);
        } else {
            ASSERT_TRUE(s.take());
        }
        // 2 and 1 make 3 for the single get, 2 and 3 make 5 for the trebled one. If the reward
        // panel added the hints a second time, the sums would be 4 and 8.
        EXPECT_EQ(PlayerSystem::FreeHintTimes, 2 + c.added);
        EXPECT_EQ(PlayerSystem::GetFreeHitTimes(), 2 + c.added);
        // One event for the whole reward, also when three hints are added at once.
        EXPECT_EQ(hintEvents, 1);
        EXPECT_EQ(PlayerSystem::GetCoin(), coins);
        ASSERT_TRUE(s.open("GetPanel"));
        EXPECT_EQ(reward().count->text(), std::to_string(c.added));
        EXPECT_EQ(reward().icon->sprite().sprite, "Hint");
        EXPECT_EQ(PlayerSystem::GetSignDays(), 2);
    }
}

TEST_F(SignIn, TheGoldPencilOfDaySevenBecomesOwned) {
    signedYesterday(6, false);
    SignPanel& panel = s.show();
    ASSERT_EQ(s.todayId(), 7);
    EXPECT_TRUE(shown("GetButton"));
    EXPECT_FALSE(shown("TrebleGetButton"));
    EXPECT_FALSE(shown("SingleGetButton"));
    // The coin and hint handlers have nothing to pay for an item.
    panel.OnSingleGetClick();
    panel.OnTrebleGetClick();
    // Still six: the two handlers must neither count the day nor ask for a video, or the pencil
    // would be lost for a tap on the wrong kind of reward.
    EXPECT_EQ(PlayerSystem::GetSignDays(), 6);
    EXPECT_TRUE(s.m.bridge.textsOf("showRewardsVideoAd").empty());
    ASSERT_EQ(PlayerSystem::GetItem(kGoldPencil), 0);

    // The right handler for an item, called after the refused ones, so they must not have marked
    // the day as taken.
    panel.OnGetClick();
    s.m.frames(1);
    EXPECT_EQ(PlayerSystem::GetItem(kGoldPencil), 1);
    EXPECT_EQ(PlayerSystem::GetCoin(), 100);
    ASSERT_TRUE(s.open("GetPanel"));
    EXPECT_EQ(reward().count->text(), "1");
    EXPECT_EQ(reward().icon->sprite().sprite, Conf::Item.at(kGoldPencil).showIcon);
    // The count stays at 7 with the flag still false. Both change only when the next day is shown,
    // so that today's row can keep its seven ticks.
    EXPECT_EQ(PlayerSystem::GetSignDays(), 7);
    EXPECT_FALSE(PlayerSystem::GetCompleteFirstSevenDaysSign());  // until the next day
    EXPECT_EQ(s.ticked(), upTo(7));
}

TEST_F(SignIn, TheLastDayOfTheSecondLoopTrebledStartsItOver) {
    signedYesterday(6, true);
    SignPanel& panel = s.show();
    ASSERT_EQ(s.todayId(), 14);  // two hundred coins
    panel.OnTrebleGetClick();
    answerVideo();
    // The 100 of the launch plus 3 times 200.
    EXPECT_EQ(PlayerSystem::GetCoin(), 700);
    // The event names the place in the loop: record 14 is day 7 here, not day 14.
    EXPECT_EQ(s.sent("n_video_7days_treble"), 1u);
    EXPECT_EQ(PlayerSystem::GetSignDays(), 7);
    s.m.clock.set(s.m.clock.nowLocal().addDays(1));
    s.show();
    EXPECT_EQ(s.todayId(), 8);
    // Showing the new day sets the stored count back to zero, before anything is taken.
    EXPECT_EQ(PlayerSystem::GetSignDays(), 0);
    EXPECT_TRUE(s.ticked().empty());
}

// What the store holds decides the row; counts out of range start the loop over.
TEST_F(SignIn, StoredCountsOutsideTheRowAreMendedOnShow) {
    struct Case {
        int stored;
        bool firstLoopDone, takenToday;
        int id, storedAfter;
        bool firstLoopDoneAfter;
    };
    // Whether today is taken decides how a full count is read. A stored 7 or more from an earlier
    // day means the loop is over: the flag is set, the count returns to 0 and record 8 is offered.
    // The same on a day already taken must not move on, so a stored 9 is kept and shows the last
    // record, 14. A count of 0 with today taken cannot be, and becomes 1.
    const Case cases[] = {
        {0, false, true, 1, 1, false},    // taken today with no count: day 1
        {-3, false, false, 1, 0, false},  // a damaged count
        {7, false, false, 8, 0, true},    // the day after the first loop
        {12, false, false, 8, 0, true},
        {7, true, false, 8, 0, true},  // the day after a second loop
        {9, true, true, 14, 9, true},  // taken today, beyond the row: its last day
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "stored " << c.stored << (c.takenToday ? ", taken" : ""));
        PlayerSystem::SetSignDays(c.stored);
        PlayerSystem::SetCompleteFirstSevenDaysSign(c.firstLoopDone);
        // Today's date makes the day count as taken, yesterday's leaves it open.
        PlayerSystem::SetLastSignTime(s.m.clock.nowLocal().addDays(c.takenToday ? 0 : -1));
        s.show();
        EXPECT_EQ(s.todayId(), c.id);
        EXPECT_EQ(PlayerSystem::GetSignDays(), c.storedAfter);
        EXPECT_EQ(PlayerSystem::GetCompleteFirstSevenDaysSign(), c.firstLoopDoneAfter);
        EXPECT_EQ(s.panel().isReceivedToday, c.takenToday);
    }
}

TEST_F(SignIn, ClosingOpensTheSettingsOnlyWhenAsked) {
    struct Case {
        std::vector<std::any> args;
        bool setup;
    };
    // No argument at all means the same as true; only an explicit false keeps the settings closed.
    const Case cases[] = {{{}, true}, {{true}, true}, {{false}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        // Settings opened by the case before would otherwise still be there and hide a missing or
        // an unwanted opening.
        UIManager::ClosePanel<SetupPanel>();
        s.show(c.args);
        EXPECT_EQ(s.panel().isShowSetup, c.setup);
        s.panel().OnCloseClick();
        s.m.frames(1);
        EXPECT_FALSE(s.open("SignPanel"));
        EXPECT_EQ(s.open("SetupPanel"), c.setup);
    }
    // Taking a reward keeps the choice.
    UIManager::ClosePanel<SetupPanel>();
    s.show({false});
    // Taking redraws the panel while it is open. The choice given at the opening has to survive
    // that, or closing after a reward would bring up the settings.
    ASSERT_TRUE(s.take());
    EXPECT_FALSE(s.panel().isShowSetup);
    // The back key closes it too.
    UIManager::ClosePanel<GetPanel>();
    // Since the choice was false, the back key closes the panel without opening the settings, just
    // as the close button does.
    EXPECT_TRUE(UIManager::HandleBack());
    EXPECT_FALSE(s.open("SignPanel"));
    EXPECT_FALSE(s.open("SetupPanel"));
}

TEST_F(SignIn, TheCoinButtonOpensTheCoinOfferAndTheCountFollowsTheCoins) {
    s.show();
    // Past the opening, as the button is tapped through the pointer and not by calling its
    // handler.
    s.m.frames(40);
    ASSERT_TRUE(s.m.tap(*s.m.find("Canvas/SignPanel/CoinButton")));
    s.m.frames(20);
    EXPECT_TRUE(s.open("GetCoinPanel"));
    // The offer lies over the sign-in and does not replace it, so closing the offer leads back
    // here.
    EXPECT_TRUE(s.open("SignPanel"));
    UIManager::ClosePanel<GetCoinPanel>();

    ASSERT_TRUE(s.take());  // fifty coins, paid by the reward panel
    s.m.seconds(3);         // the counter runs up
    EXPECT_EQ(s.panel().coin->text(), "150");
}

TEST_F(SignIn, TheMenusButtonOpensItAndTakingTodayClearsTheMenusDot) {
    // The node is looked up once and kept, so the check at the end reads the very dot that was lit
    // before.
    engine::Node* dot = s.m.find("Canvas/MainPanel/SignButton/RedDot");
    ASSERT_NE(dot, nullptr);
    EXPECT_TRUE(dot->activeInHierarchy());
    ASSERT_TRUE(s.m.tap(*s.m.find("Canvas/MainPanel/SignButton")));
    s.m.frames(20);
    ASSERT_TRUE(s.open("SignPanel"));
    EXPECT_FALSE(s.panel().isShowSetup);
    ASSERT_TRUE(s.take());
    // Checked while the sign-in is still open: the dot goes out with the taking itself and does
    // not wait for a return to the menu.
    EXPECT_FALSE(dot->activeInHierarchy());
}

TEST_F(SignIn, TextsFollowTheLanguageWithTheirSizes) {
    struct Expect {
        const char* path;
        int record, english, chinese;
    };
    // SingleGetButton has no text child; the button's own node carries the text, at the same size
    // in both languages. It shares record 10011 with the get button, whose texts do change their
    // size.
    const Expect expected[] = {
        {"Title", 10008, 32, 55},
        {"TitleOutline", 10008, 32, 55},
        {"TrebleGetButton/Text", 10010, 36, 48},
        {"TrebleGetButton/TextOutline", 10010, 36, 48},
        {"SingleGetButton", 10011, 28, 28},
        {"GetButton/Text", 10011, 36, 48},
        {"GetButton/TextOutline", 10011, 36, 48},
        {"Received/Text", 10012, 36, 48},
        {"Received/TextOutline", 10012, 36, 48},
    };
    s.show();
    auto loop = GlobalConfig::GetSignListFromLoopType(Define::LoopType::FirstSevenDays);
    // English comes last on purpose, because the check without a language at the end expects the
    // English texts to be left standing.
    for (Define::Language language : {Define::Language::Chinese, Define::Language::English}) {
        bool english = language == Define::Language::English;
        SCOPED_TRACE(english ? "English" : "Chinese");
        PlayerSystem::Language = language;
        PlayerSystem::OnRefreshLanguage();  // while open: the days follow too
        for (const Expect& e : expected) {
            SCOPED_TRACE(e.path);
            auto* text =
                s.m.find(std::string("Canvas/SignPanel/") + e.path)->get<engine::ui::Text>();
            const auto& record = Conf::Language.at(e.record);
            EXPECT_EQ(text->text(), english ? record.English : record.Chinese);
            EXPECT_EQ(text->fontSize(), english ? e.english : e.chinese);
        }
        for (int i = 0; i < 7; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(s.cell(i).title->text(),
                      english ? loop[i]->dayTextEnglish : loop[i]->dayText);
            EXPECT_EQ(s.cell(i).text->text(),
                      english ? loop[i]->textShowEnglish : loop[i]->textShow);
            // The cells set the size for their two texts themselves: 24 in English, 26 in Chinese.
            EXPECT_EQ(s.cell(i).title->fontSize(), english ? 24 : 26);
            EXPECT_EQ(s.cell(i).text->fontSize(), english ? 24 : 26);
        }
    }
    // Without a language nothing is rewritten.
    PlayerSystem::Language = Define::Language::None;
    // Neither the refresh nor the show after it may touch the texts, so the panel's title and the
    // first cell keep what the loop wrote last.
    PlayerSystem::OnRefreshLanguage();
    s.show();
    EXPECT_EQ(s.panel().title->text(), Conf::Language.at(10008).English);
    EXPECT_EQ(s.cell(0).title->text(), loop[0]->dayTextEnglish);
}

// Each reward's picture, at its share of the native size.
TEST_F(SignIn, EachDayShowsItsRewardPicture) {
    s.show();
    // The atlases are loaded here as well, so that the expected sizes come from the art itself and
    // stay right when a picture is redrawn.
    auto common = Global::LoadSpriteAtlas("SpriteAtlases/Common");
    auto items = Global::LoadSpriteAtlas("SpriteAtlases/StoreItem");
    ASSERT_TRUE(common && items);
    auto loop = GlobalConfig::GetSignListFromLoopType(Define::LoopType::FirstSevenDays);
    for (int i = 0; i < 7; ++i) {
        const auto& sign = *loop[i];
        SCOPED_TRACE(sign.ID);
        engine::ui::Image* icon = s.cell(i).icon;
        engine::Vec2 size = icon->node().get<engine::ui::RectLayout>()->sizeDelta();
        std::shared_ptr<const engine::render::Sprite> sprite;
        float share = 0;
        if (sign.rewardType == Define::RewardType::Coin) {
            EXPECT_EQ(icon->sprite().atlas, "Common");
            EXPECT_EQ(icon->sprite().sprite, "Coins");
            sprite = common->get("Coins");
            // A coin picture 200 pixels wide has a native width of 100 and is shown 54 wide. Hints
            // and items differ only in their share.
            share = 0.54f;
        } else if (sign.rewardType == Define::RewardType::Hint) {
            EXPECT_EQ(icon->sprite().atlas, "Common");
            EXPECT_EQ(icon->sprite().sprite, "Hint");
            sprite = common->get("Hint");
            share = 0.7f;
        } else {
            // For an item the reward value is the key of its record in Conf::Item and not an
            // amount, so the name of the picture is read from there.
            const std::string& name = Conf::Item.at(sign.rewardValue).showIcon;
            EXPECT_EQ(icon->sprite().atlas, "StoreItem");
            EXPECT_EQ(icon->sprite().sprite, name);
            // Only the item's picture is checked for its place, 25 above the middle of its cell's
            // origin.
            EXPECT_EQ(icon->node().localPosition(), (engine::Vec3{0, 25, 0}));
            sprite = items->get(name);
            share = 1.0f / 3.0f;
        }
        ASSERT_TRUE(sprite);
        // Native size is half the pixels (the art is drawn at twice the layout's scale).
        EXPECT_FLOAT_EQ(size.x, sprite->pixelSize().x * 0.5f * share);
        EXPECT_FLOAT_EQ(size.y, sprite->pixelSize().y * 0.5f * share);
    }
    // Shown again, a picture is sized from its sprite, not from the size it had.
    s.show();
    // Cell 0 holds coins. Scaling the size it already had would shrink the picture with every
    // show: 54 would become 29.16 the second time.
    engine::Vec2 size = s.cell(0).icon->node().get<engine::ui::RectLayout>()->sizeDelta();
    EXPECT_FLOAT_EQ(size.x, common->get("Coins")->pixelSize().x * 0.5f * 0.54f);
}

}  // namespace
