// The lucky dial: the draw, the spin, the payouts, the free spin's cool-down and the
// buttons while the wheel turns.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "dial_fixture.h"
#include "engine/ui/image.h"
#include "game/config/global_params.h"
#include "game/panels/get_panel.h"
#include "game/services/global.h"
#include "game/ui/button_effect.h"

namespace {

using dial_testing::DialTest;
using dial_testing::OffPointer;
using ServerBase::Config::Conf;

// Year of the prepared last free spin. The cool-down test checks that a spin moves the time past 2
// January of this year, so the test clock has to stand later than that.
constexpr int kFarPast = 2020;

// A free spin ready: the last one long ago.
void FreeSpinReady() {
    PlayerSystem::LastFreeDialTime = engine::DateTime::fromParts(kFarPast, 1, 1);
    PlayerSystem::SetLastFreeDialTime(PlayerSystem::LastFreeDialTime);
}

// The sector a draw lands on, without turning the wheel: the draw and back to rest.
int Draw(DialPanel& dial) {
    // Starts the spin through the handler that a finished video calls, so neither the button nor
    // an advert nor the free spin's cool-down takes part, and thousands of draws can follow one
    // another.
    dial.isWatchVideo = false;
    dial.OnWatchVideoFinished();
    EXPECT_EQ(dial.CurrentDialState(), Define::DialState::Prepared);
    int won = -1;
    for (size_t i = 0; i < dial.dials.size(); ++i) {
        if (dial.dials[i]->ID == dial.rewardDial->ID) won = static_cast<int>(i);
    }
    // Resting by hand is needed between draws: OnWatchVideoFinished does nothing while a spin is
    // under way, so the next call would leave the old prize in place. No frame runs before this,
    // so the wheel has not moved.
    dial.SetCurrentDialState(Define::DialState::None);
    return won;
}

TEST_F(DialTest, TenThousandDrawsFollowTheShippedWeights) {
    FreeSpinReady();
    DialPanel& dial = open();
    ASSERT_EQ(dial.dials.size(), 8u);
    int total = 0;
    for (const auto* d : dial.dials) total += d->weight;
    std::array<int, 8> wins{};
    constexpr int kDraws = 10000;
    for (int i = 0; i < kDraws; ++i) ++wins[static_cast<size_t>(Draw(dial))];
    for (size_t i = 0; i < 8; ++i) {
        double want = static_cast<double>(dial.dials[i]->weight) / total;
        // With 10000 draws the standard deviation of a share is at most sqrt(0.25 / 10000) =
        // 0.005, so the allowed 0.02 is at least four of them: chance alone hardly fails the test,
        // a share wrong by a few per cent does.
        EXPECT_NEAR(static_cast<double>(wins[i]) / kDraws, want, 0.02) << "sector " << i;
    }
}

// One set of weights and the shares it must give. Both lists run in sector order, and the shares
// are the weights divided by their sum, so they add up to 1.
struct WeightCase {
    const char* name;
    std::vector<int> weights;
    std::array<double, 8> shares;  // of the wins per sector
};

// Test listings name the case rather than dump its bytes.
void PrintTo(const WeightCase& c, std::ostream* out) {
    *out << c.name;
}

class DialWeights : public DialTest, public ::testing::WithParamInterface<WeightCase> {};

// In the case "gap" the weights add up to 3 and the running sums are 2, 2, 2, 3: draws 0 and 1 lie
// below 2 and give sector 0, draw 2 first lies below the 3 of sector 3, hence the shares 2/3 and
// 1/3.
TEST_P(DialWeights, TheFirstSectorWhoseRunningSumPassesTheDrawWins) {
    const WeightCase& c = GetParam();
    weights(c.weights);
    DialPanel& dial = open();
    std::array<int, 8> wins{};
    constexpr int kDraws = 3000;
    for (int i = 0; i < kDraws; ++i) ++wins[static_cast<size_t>(Draw(dial))];
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_NEAR(static_cast<double>(wins[i]) / kDraws, c.shares[i], 0.03) << "sector " << i;
        // The tolerance alone would let a sector with no share win up to 90 of the 3000 draws, so
        // weight 0 is also checked for not a single win.
        if (c.shares[i] == 0) {
            EXPECT_EQ(wins[i], 0) << "sector " << i;
        }
    }
}

// The last argument names the cases. GoogleTest wants such names unique and made of letters,
// digits and underscores, hence "only_first" and the like.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialWeights,
    ::testing::Values(WeightCase{"only_first", {1, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0}},
                      // r is always 0, equal to the running sum after sector 0: sector 1 wins.
                      WeightCase{"zero_first", {0, 1, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0}},
                      WeightCase{"only_last", {0, 0, 0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 1}},
                      // r = 2 equals the running sum of sectors 0 to 2 and goes on to sector 3.
                      WeightCase{
                          "gap", {2, 0, 0, 1, 0, 0, 0, 0}, {2.0 / 3, 0, 0, 1.0 / 3, 0, 0, 0, 0}},
                      WeightCase{"even",
                                 {1, 1, 1, 1, 1, 1, 1, 1},
                                 {0.125, 0.125, 0.125, 0.125, 0.125, 0.125, 0.125, 0.125}}),
    [](const auto& info) { return std::string(info.param.name); });

// With all the weight on sector 0 the prize is known beforehand, so end angle, resting place and
// payout can be checked against fixed values.
TEST_F(DialTest, ASpinTurnsSmoothlyAndStopsOnTheDrawnSectorWithinOneDegree) {
    weights({1, 0, 0, 0, 0, 0, 0, 0});
    FreeSpinReady();
    PlayerSystem::IsDebug = true;
    DialPanel& dial = open();
    int coins = PlayerSystem::GetCoin();
    m.captured.clear();

    dial.OnLuckyDrawClick();
    ASSERT_EQ(dial.CurrentDialState(), Define::DialState::Prepared);
    EXPECT_TRUE(m.captured.contains("End Angle: "));
    float end = dial.EndAngle();
    // The end lies two to three full clockwise turns from 0. Sector 0 may stop up to 20 degrees
    // off the pointer, within the 22.5 of half a sector: an end of -1070 gives -710 after adding
    // 360, then -350 from fmod, then 10.
    EXPECT_LE(end, -720);
    EXPECT_GE(end, -1080);
    EXPECT_LE(std::abs(OffPointer(end, 0)), 20);

    float before = dial.dial->localRotation();
    std::vector<float> angles = spinToRest(dial);
    ASSERT_EQ(dial.CurrentDialState(), Define::DialState::None) << "still turning";
    // A little over three seconds of fast turning, then the ease-out.
    EXPECT_GT(angles.size(), 180u);
    EXPECT_LT(angles.size(), 60u * 9);

    // At 60 frames a second, 3000 degrees a second make 50 degrees a frame; the 0.01 leaves room
    // for rounding.
    const float topStep = 3000.0f / 60.0f + 0.01f;
    for (float a : angles) {
        // Clockwise is a falling angle; compare on the circle.
        float step = std::fmod(before - a + 720.0f, 360.0f);
        // Folds the step into -180..180 so that a backward move shows as negative: from 10 to 12
        // degrees gives -2 + 720 = 718, then 358, then -2. Forward from 10 to -30 gives 40.
        if (step > 180) step -= 360;
        EXPECT_GE(step, -1e-3) << "turned backwards";
        EXPECT_LE(step, topStep) << "jumped";
        before = a;
    }
    // Compared as plain numbers, not on the circle: the end lies at -720 or below, so the wheel's
    // angle has to keep its full turns.
    EXPECT_LE(std::abs(angles.back() - end), 1.0f);
    EXPECT_EQ(dial.dialImage->localRotation(), dial.dial->localRotation());
    EXPECT_LE(std::abs(OffPointer(angles.back(), 0)), 21);

    // Sector 0 ships as 50 coins: the reward panel shows and pays it, once.
    EXPECT_TRUE(isOpen("GetPanel"));
    EXPECT_EQ(PlayerSystem::GetCoin(), coins + Conf::Dial.at(1).rewardValue);
    m.frames(120);
    EXPECT_EQ(PlayerSystem::GetCoin(), coins + Conf::Dial.at(1).rewardValue);
    PlayerSystem::IsDebug = false;
}

TEST_F(DialTest, AFreeSpinStartsTheCoolDownAndTheNextFrameShowsTheVideoSpin) {
    FreeSpinReady();
    DialPanel& dial = open();
    int freeDialEvents = 0;
    // The listener is registered under this and counts into a local variable, so it is removed
    // under the same key at the end of the test.
    PlayerSystem::EventRefreshFreeDialTime.Add(this, [&] { ++freeDialEvents; });
    EXPECT_FALSE(dial.isCountdown);
    EXPECT_EQ(dial.luckyDrawText->text(), Conf::Language.at(10063).English);
    EXPECT_FALSE(dial.video->activeSelf());
    EXPECT_FALSE(dial.countdown->node().activeSelf());

    ASSERT_TRUE(m.tap(dial.luckyDrawButton->node()));
    m.frames(20);  // the press effect's delay, then the first frames of the spin
    EXPECT_NE(dial.CurrentDialState(), Define::DialState::None);
    EXPECT_EQ(freeDialEvents, 1);
    EXPECT_EQ(PlayerSystem::GetLastFreeDialTime(), PlayerSystem::LastFreeDialTime);
    EXPECT_GT(PlayerSystem::LastFreeDialTime, engine::DateTime::fromParts(kFarPast, 1, 2));
    EXPECT_EQ(dial.luckyDrawText->text(), Conf::Language.at(10013).English);
    EXPECT_EQ(dial.luckyDrawTextOutline->text(), Conf::Language.at(10013).English);
    EXPECT_TRUE(dial.video->activeSelf());
    EXPECT_TRUE(dial.countdown->node().activeSelf());
    int wait = GlobalParams::Int(GlobalParamId::FreeDialWaitSeconds);
    // The manual clock stands still while frames pass.
    std::string left = Global::ConvertToTimeString(wait);
    EXPECT_EQ(dial.countdown->text(),
              Conf::Language.at(10062).English + " <size=36>" + left + "</size>");
    EXPECT_EQ(dial.luckyDrawText->node().localPosition(), (engine::Vec3{40, 9, 0}));
    // A free spin costs no video and counts none.
    EXPECT_TRUE(m.bridge.textsOf("showRewardsVideoAd").empty());
    EXPECT_EQ(PlayerSystem::GetDialWatchVideoFromPencilTimes(), 0);
    EXPECT_EQ(sent("n_spin_pen_get"), 1u);

    // In Chinese the time comes first.
    PlayerSystem::Language = Define::Language::Chinese;
    m.frames(1);
    EXPECT_TRUE(dial.countdown->text().ends_with(Conf::Language.at(10062).Chinese));
    EXPECT_EQ(dial.luckyDrawText->text(), Conf::Language.at(10013).Chinese);

    // Once the wait is over the free spin is back.
    m.clock.advanceSeconds(wait);
    // The clock has moved by exactly the wait, so this is the edge: with no seconds left the spin
    // already counts as free.
    m.frames(1);
    EXPECT_FALSE(dial.isCountdown);
    EXPECT_EQ(dial.luckyDrawText->text(), Conf::Language.at(10063).Chinese);
    EXPECT_FALSE(dial.video->activeSelf());
    PlayerSystem::EventRefreshFreeDialTime.Remove(this);
}

TEST_F(DialTest, WhileTheWheelTurnsNeitherSpinNorCloseNorBackDoAnything) {
    FreeSpinReady();
    // Asks for the settings after closing, so a close that slipped through would show twice: the
    // dial gone and SetupPanel open.
    DialPanel& dial = open(true);
    dial.OnLuckyDrawClick();
    m.frames(10);
    ASSERT_EQ(dial.CurrentDialState(), Define::DialState::Prepared);
    int prize = dial.rewardDial->ID;
    float end = dial.EndAngle();

    // 160 frames since the click, fewer than the 180 a spin takes at the least, so the wheel is
    // still turning.
    m.frames(150);  // past the buttons' own cool-down
    EXPECT_FALSE(dial.luckyDrawButton->interactable());
    EXPECT_FALSE(dial.closeButton->interactable());
    // The handlers are called past the disabled buttons, because a late video answer and the back
    // key reach the panel without them. Each has to refuse by itself; HandleBack still returns
    // true, so the key counts as used.
    dial.OnLuckyDrawClick();
    dial.OnWatchVideoFinished();
    dial.OnCloseClick();
    EXPECT_TRUE(UIManager::HandleBack());
    m.frames(1);
    EXPECT_TRUE(isOpen("DialPanel"));
    EXPECT_FALSE(isOpen("SetupPanel"));
    EXPECT_EQ(dial.rewardDial->ID, prize);
    EXPECT_EQ(dial.EndAngle(), end);
    EXPECT_EQ(sent("n_spin_pen_get"), 1u);
    EXPECT_TRUE(m.bridge.textsOf("showRewardsVideoAd").empty());

    spinToRest(dial);
    ASSERT_EQ(dial.CurrentDialState(), Define::DialState::None);
    EXPECT_TRUE(dial.closeButton->interactable());
    EXPECT_TRUE(dial.luckyDrawButton->interactable());
    UIManager::ClosePanel<GetPanel>();
    // At rest the back key closes it, and the settings open behind as asked.
    EXPECT_TRUE(UIManager::HandleBack());
    m.frames(1);
    EXPECT_FALSE(isOpen("DialPanel"));
    EXPECT_TRUE(isOpen("SetupPanel"));
}

TEST_F(DialTest, DuringTheCoolDownOnlyAWatchedVideoSpinsAndItSpinsOnce) {
    PlayerSystem::LastFreeDialTime = m.clock.nowLocal();
    DialPanel& dial = open();
    ASSERT_TRUE(dial.isCountdown);

    dial.OnLuckyDrawClick();
    EXPECT_EQ(m.bridge.textsOf("showRewardsVideoAd"),
              (std::vector<std::string>{R"({"rewardName":"Dial","rewardNum":1,"userId":"",)"
                                        R"("mediaExtra":"","gameLevel":0})"}));
    m.frames(30);
    EXPECT_EQ(dial.CurrentDialState(), Define::DialState::None) << "no video, no spin";

    // The same video reports its end twice. The first answer starts the spin, the second finds the
    // wheel busy, and one draw, one count and one event must come of it.
    m.bridge.answer("OnShowRewardsVideoAdFinished");
    m.bridge.answer("OnShowRewardsVideoAdFinished");
    m.frames(2);
    EXPECT_EQ(dial.CurrentDialState(), Define::DialState::Prepared);
    EXPECT_EQ(sent("n_spin_pen_get"), 1u);
    EXPECT_EQ(PlayerSystem::GetDialWatchVideoFromPencilTimes(), 1);
    EXPECT_EQ(sent("n_video1_event_spin_pen"), 1u);
    spinToRest(dial);

    // The second video spin is counted as such.
    UIManager::ClosePanel<GetPanel>();
    dial.OnLuckyDrawClick();
    m.bridge.answer("OnShowRewardsVideoAdFinished");
    m.frames(2);
    // The event name carries the running count of video spins, so this one is video2 where the
    // first was video1.
    EXPECT_EQ(sent("n_video2_event_spin_pen"), 1u);
    EXPECT_EQ(PlayerSystem::GetDialWatchVideoFromPencilTimes(), 2);
}

// The sector showing prize `id`, or -1.
int SectorOf(const DialPanel& dial, int id) {
    for (size_t i = 0; i < dial.dials.size(); ++i) {
        if (dial.dials[i]->ID == id) return static_cast<int>(i);
    }
    return -1;
}

TEST_F(DialTest, AWonItemIsOwnedAndItsPrizeGivesWayAlongTheChain) {
    // Sector 1 ships as pencil 104 (prize 2), replaced by prize 9 (pencil 105), then by
    // prize 11 (coins). The wheel lists prizes by their own IDs, so a stand-in takes the
    // place its ID sorts to.
    weights({0, 1, 0, 0, 0, 0, 0, 0});
    FreeSpinReady();
    DialPanel& dial = open();
    int first = Conf::Dial.at(2).rewardValue;
    int second = Conf::Dial.at(9).rewardValue;
    ASSERT_EQ(PlayerSystem::GetItem(first), 0);
    ASSERT_EQ(SectorOf(dial, 2), 1);
    EXPECT_EQ(dial.images[1]->sprite().sprite, Conf::Item.at(first).showIcon);
    EXPECT_EQ(dial.counts[1]->text(), "1");

    dial.OnLuckyDrawClick();
    spinToRest(dial);
    EXPECT_EQ(PlayerSystem::GetItem(first), 1);
    EXPECT_TRUE(isOpen("GetPanel"));
    auto* reward = m.find("Canvas/GetPanel")->get<GetPanel>();
    EXPECT_EQ(reward->icon->sprite().sprite, Conf::Item.at(first).showIcon);
    // Shown again at once: the won pencil is off the wheel, its stand-in on it.
    EXPECT_EQ(SectorOf(dial, 2), -1);
    int at = SectorOf(dial, 9);
    // Checked before the cast: -1 turned into size_t would index far outside the images.
    ASSERT_GE(at, 0);
    EXPECT_EQ(dial.images[static_cast<size_t>(at)]->sprite().sprite,
              Conf::Item.at(second).showIcon);

    struct Case {
        const char* name;
        int addItemOf9;
        int listed;  // what stands for prize 2
        const char* count;
    };
    const Case cases[] = {
        {"chain_goes_on_to_coins", 11, 11, "200"},
        {"chain_ends_keeps_the_first", 0, 2, "1"},
    };
    // With the second pencil owned as well, prize 9 has to give way too. Its addItem then decides:
    // 11 leads on to the coins, 0 ends the chain and brings prize 2 back, though its pencil is
    // already owned.
    PlayerSystem::SetItem(second, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Conf::Dial.at(9).addItem = c.addItemOf9;
        dial.ShowContent();
        ASSERT_EQ(dial.dials.size(), 8u);
        EXPECT_EQ(SectorOf(dial, 9), -1);
        int sector = SectorOf(dial, c.listed);
        ASSERT_GE(sector, 0);
        EXPECT_EQ(dial.counts[static_cast<size_t>(sector)]->text(), c.count);
    }
}

TEST_F(DialTest, AHintPrizeIsGrantedByTheDialAndOnlyShownByTheRewardPanel) {
    weights({0, 0, 1, 0, 0, 0, 0, 0});  // sector 2: one hint
    FreeSpinReady();
    PlayerSystem::FreeHintTimes = 2;
    PlayerSystem::SetFreeHintTimes(2);
    int hintEvents = 0;
    PlayerSystem::EventRefreshFreeHintTimes.Add(this, [&] { ++hintEvents; });
    int coins = PlayerSystem::GetCoin();
    DialPanel& dial = open();
    EXPECT_EQ(dial.images[2]->sprite().sprite, "Hint");
    dial.OnLuckyDrawClick();
    spinToRest(dial);
    // If the reward panel paid the hint as well, the sum would be too high and the event would
    // come twice.
    EXPECT_EQ(PlayerSystem::GetFreeHitTimes(), 2 + Conf::Dial.at(3).rewardValue);
    EXPECT_EQ(PlayerSystem::FreeHintTimes, PlayerSystem::GetFreeHitTimes());
    EXPECT_EQ(hintEvents, 1);
    EXPECT_EQ(PlayerSystem::GetCoin(), coins);
    EXPECT_TRUE(isOpen("GetPanel"));
    PlayerSystem::EventRefreshFreeHintTimes.Remove(this);
}

TEST_F(DialTest, SectorsAndBulbsSitRoundTheWheelAndTheBulbsBlink) {
    DialPanel& dial = open();
    for (int i = 0; i < DialPanel::SectorCount; ++i) {
        // Angles grow anticlockwise, so subtracting 45 per sector runs clockwise from the top:
        // sector 0 is at (0, 170), sector 2 has 270 degrees and lands at (170, 0), on the right.
        float theta = 360.0f - 45.0f * static_cast<float>(i);
        engine::Vec3 at = dial.dial->find(std::to_string(i))->localPosition();
        float rad = theta * 3.14159265f / 180;
        EXPECT_NEAR(at.x, -170 * std::sin(rad), 1e-3) << i;
        EXPECT_NEAR(at.y, 170 * std::cos(rad), 1e-3) << i;
        EXPECT_FLOAT_EQ(dial.dial->find(std::to_string(i))->localRotation(), theta);
    }
    for (int j = 0; j < DialPanel::BulbCount; ++j) {
        engine::Node* bulb = m.find("Canvas/DialPanel/Bulb/" + std::to_string(j));
        // The bulbs start 15 degrees left of the top and go clockwise in steps of 30, so the top
        // lies midway between bulbs 0 and 1, at 15 and 345 degrees.
        float rad = (375.0f - 30.0f * static_cast<float>(j)) * 3.14159265f / 180;
        EXPECT_NEAR(bulb->localPosition().x, -285 * std::sin(rad), 1e-3) << j;
        EXPECT_NEAR(bulb->localPosition().y, 285 * std::cos(rad), 1e-3) << j;
    }
    std::vector<std::string> before;
    for (auto* b : dial.bulbs) before.push_back(b->sprite().sprite);
    dial.RefreshBulbs();
    for (size_t j = 0; j < before.size(); ++j) {
        EXPECT_EQ(dial.bulbs[j]->sprite().sprite, before[j] == "Bulb0" ? "Bulb1" : "Bulb0");
    }
}

}  // namespace

namespace {

// The pictures in docs/screenshots (with INKFLOW_SCREENSHOT_DIR set): the dial at rest in
// both languages, mid-spin and cooling down; and the fit of every text either way.
TEST(DialPictures, AtRestSpinningAndCoolingDown) {
    for (const char* suffix : {"en", "zh"}) {
        SCOPED_TRACE(suffix);
        bool english = std::string(suffix) == "en";
        game_testing::MapFixture m;
        // The override has to be in place before the game starts and is lifted straight after, so
        // it does not reach later tests.
        GameHost::SetLanguageOverride(english ? Define::Language::English
                                              : Define::Language::Chinese);
        m.start();
        GameHost::SetLanguageOverride(std::nullopt);
        PlayerSystem::Coins = 1280;
        FreeSpinReady();
        m.frames(15);
        DialPanel* dial = UIManager::ShowPanel<DialPanel>({false});
        ASSERT_NE(dial, nullptr);
        m.frames(40);
        panel_testing::ExpectTextsFit(dial->node());
        m.screenshot(std::string("dial-") + suffix);

        dial->OnLuckyDrawClick();
        m.frames(100);
        if (english) m.screenshot("dial-spinning");
        for (int i = 0; i < 2000 && dial->CurrentDialState() != Define::DialState::None; ++i)
            m.frames(1);
        UIManager::ClosePanel<GetPanel>();
        m.frames(2);
        panel_testing::ExpectTextsFit(dial->node());
        m.screenshot(std::string("dial-cooldown-") + suffix);
        EXPECT_EQ(m.resources.missingCount(), 0u);
        EXPECT_FALSE(m.captured.contains("missing"));
    }
}

}  // namespace
