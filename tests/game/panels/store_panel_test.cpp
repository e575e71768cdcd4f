// The store over the main menu: the pencil grid, buying and choosing a pencil, and the
// coin offer with its rest between videos.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "game/config/conf.h"
#include "game/config/define.h"
#include "game/config/global_config.h"
#include "game/config/global_params.h"
#include "game/core/game_host.h"
#include "game/core/player_system.h"
#include "game/panels/get_coin_panel.h"
#include "game/panels/get_panel.h"
#include "game/panels/store_item.h"
#include "game/panels/store_panel.h"
#include "game/panels/tip_panel.h"
#include "game/services/global.h"
#include "game/ui/ui_manager.h"
#include "map_fixture.h"
#include "text_fit.h"

namespace {

using Define::BuyType;
using ServerBase::Config::Conf;
using Strings = std::vector<std::string>;

// These numbers key both the item table Conf::Item and the owned counts read with
// PlayerSystem::GetItem, so one constant serves for setting up a save and for checking an entry.
constexpr int kFirst = 101;   // granted to everyone
constexpr int kBlue = 102;    // bought with coins
constexpr int kGreen = 103;   // bought with coins
constexpr int kOrange = 104;  // unlocked by a video elsewhere
constexpr int kRed = 106;     // bought with coins
constexpr int kGold = 107;    // the sign-in gift

// Looks the record up with at(), so an id that is not in the table throws instead of yielding an
// empty text. Any language other than English, None included, gives the Chinese text.
std::string Text(int id, Define::Language language) {
    const auto& record = Conf::Language.at(id);
    return language == Define::Language::English ? record.English : record.Chinese;
}

// A null node counts as not shown, so a failed find can be passed straight in. The whole parent
// chain matters: an active node under a hidden panel is not shown.
bool Shown(const engine::Node* n) {
    return n && n->activeInHierarchy();
}

// The same test for a component, through its node. A plain Node pointer would fit this template
// too, but overload resolution prefers the non-template function above when both match equally
// well.
template <typename C>
bool Shown(const C* component) {
    return component && component->node().activeInHierarchy();
}

// Starts the game on an empty save for each test and keeps the helpers that open the store, find
// an entry by item id and press its buttons. The helpers that go through store() need the panel to
// have been opened once, because they dereference what find returns without a check.
struct StoreTest : ::testing::Test {
    game_testing::MapFixture m;
    // The (from, to) pairs of the coin refresh events, in the order they were raised. Comparing
    // the whole list also catches a payment that is made twice.
    std::vector<std::pair<float, float>> coinEvents;

    void SetUp() override { launch(); }
    // A launch on a new save, in English, with 1000 coins.
    void launch() {
        // Tests call launch again between their cases, so the game that is running is stopped
        // before its settings store is replaced.
        m.stop();
        // The empty store has to be in place before start, so that the launch finds no earlier
        // progress.
        m.store = engine::SettingsStore::inMemory(m.log);
        // The override is needed only while the game starts. It is cleared right after, since it
        // is set through a static call and would otherwise carry over into later launches.
        GameHost::SetLanguageOverride(Define::Language::English);
        m.start();
        GameHost::SetLanguageOverride(std::nullopt);
        m.frames(15);
        setCoins(1000);
        coinEvents.clear();
        // The fixture itself is the key of this subscription, and TearDown removes it by the same
        // key.
        PlayerSystem::EventRefreshCoin.Add(
            this, [this](float from, float to) { coinEvents.emplace_back(from, to); });
        // Drops what the launch itself sent, so that a test counts only the messages and buzzes it
        // causes.
        m.bridge.clear();
        m.bridge.vibrations.clear();
    }
    // The event is static and outlives the test, while the handler holds a pointer to this
    // fixture. Left subscribed, it would write to a destroyed object at the next coin change.
    void TearDown() override { PlayerSystem::EventRefreshCoin.Remove(this); }

    // The balance lives in two places, the Coins field and the value behind GetCoin. Both are set
    // here so that they start out equal, and the buying test checks that they still agree
    // afterwards.
    static void setCoins(int coins) {
        PlayerSystem::Coins = coins;
        PlayerSystem::SetCoins(coins);
    }
    static void own(int id) { PlayerSystem::SetItem(id, 1); }

    StorePanel& store() const { return *m.find("Canvas/StorePanel")->get<StorePanel>(); }
    bool open(const char* name) const { return Shown(m.find(std::string("Canvas/") + name)); }
    void openStore() {
        UIManager::ShowPanel<StorePanel>();
        m.frames(2);
    }
    // A missing id is recorded as a failure, and the first entry is returned so that the caller
    // still gets a valid reference. That fallback needs at least one entry in the store.
    StoreItem& entry(int id) const {
        for (StoreItem* e : store().storeItems) {
            if (e->item.ID == id) return *e;
        }
        ADD_FAILURE() << "no entry for item " << id;
        return *store().storeItems.front();
    }
    static std::string frameOf(const StoreItem& e) { return e.frame->sprite().sprite; }
    engine::Node* offerButton() const {
        return m.find(
            "Canvas/StorePanel/ScrollRect/Viewport/Content/GetManyCoins/"
            "GetManyCoinsButton");
    }
    // A press and release on the node, then time for a press effect to run its action.
    bool press(const engine::Node* n) {
        // False means the node was not found or the tap did not succeed, so callers wrap this in
        // ASSERT_TRUE and stop before checking effects that could not have happened.
        if (!n || !m.tap(*n)) return false;
        m.frames(20);
        return true;
    }
    Strings analytics() const { return m.bridge.textsOf("setAnalytics"); }
    // Counts exact matches of the whole event text: a search for money_pay does not count
    // money_pay_buypen3.
    size_t sent(const std::string& event) const {
        Strings all = analytics();
        return static_cast<size_t>(std::count(all.begin(), all.end(), event));
    }
    engine::DateTime now() const { return m.clock.nowLocal(); }
    // The payment and the length of the rest come from the parameter table, so expectations built
    // on them follow a change of the table.
    static int offerCoins() { return GlobalParams::Int(GlobalParamId::ManyCoinsVideoCoins); }
    static int restSeconds() { return GlobalParams::Int(GlobalParamId::ManyCoinsWaitSeconds); }
};

TEST_F(StoreTest, TheMenusStoreButtonOpensTheStoreAndAFreshPlayerUsesTheFirstPencil) {
    // A save from before pencils were kept: nothing owned, nothing in use.
    PlayerSystem::SetItem(kFirst, 0);
    // With both values at zero, the ownership and the pencil in use that are checked below can
    // only come from what happens after this point, when the store is opened.
    PlayerSystem::SetPencilUseId(0);
    ASSERT_TRUE(press(m.find("Canvas/MainPanel/StoreButton")));
    ASSERT_TRUE(open("StorePanel"));

    EXPECT_EQ(PlayerSystem::GetItem(kFirst), 1);
    EXPECT_EQ(PlayerSystem::GetPencilUseId(), kFirst);
    StoreItem& first = entry(kFirst);
    EXPECT_EQ(first.buyType, BuyType::Using);
    EXPECT_EQ(frameOf(first), "SelectedFrame");
    EXPECT_TRUE(Shown(first.select));
    ASSERT_TRUE(Shown(first.inUse));
    EXPECT_EQ(first.inUse->text(), Text(10042, Define::Language::English));
    // fromHex returns an optional-like value that is dereferenced here, so the literal must be a
    // valid colour.
    EXPECT_EQ(first.inUse->color(), *engine::Color::fromHex("#5b9700"));
    EXPECT_FALSE(Shown(first.have));
    EXPECT_FALSE(Shown(first.getButton));
    EXPECT_EQ(sent("n_event_shop"), 1u);

    // One entry per pencil, in ID order, under the grid.
    auto pencils = GlobalConfig::GetItemListFromItemType(Define::ItemType::Pencil);
    // An ASSERT, because the loop below indexes storeItems by the position in the pencil list and
    // would run past the end if the store had fewer entries.
    ASSERT_EQ(store().storeItems.size(), pencils.size());
    for (size_t i = 0; i < pencils.size(); ++i) {
        EXPECT_EQ(store().storeItems[i]->item.ID, pencils[i]->ID);
        EXPECT_EQ(store().storeItems[i]->node().parent(), &store().grid->node());
        EXPECT_EQ(store().storeItems[i]->node().name(), "StoreItem");
    }
    EXPECT_EQ(m.resources.missingCount(), 0u);
    // The whole log since the launch is checked, and the text of an offending line is printed with
    // the failure.
    for (const auto& line : m.captured.lines()) {
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }
}

// What each state shows, over one save that has every state.
TEST_F(StoreTest, EachEntryShowsItsState) {
    // Together with the first pencil, which the player owns without being given it here, this
    // makes two pencils owned but idle, one in use and three not owned.
    own(kBlue);
    own(kGreen);
    PlayerSystem::SetPencilUseId(kGreen);
    openStore();
    struct Case {
        int id;
        BuyType buyType;
        const char* frame;
        bool select, inUse, have, getButton;
    };
    // The four flags are select, inUse, have and getButton. The gold pencil has inUse set although
    // it is still to be bought, because that label also carries the note on where the gift comes
    // from.
    const Case cases[] = {
        {kFirst, BuyType::Change, "UnselectedFrame", false, false, true, false},
        {kBlue, BuyType::Change, "UnselectedFrame", false, false, true, false},
        {kGreen, BuyType::Using, "SelectedFrame", true, true, false, false},
        {kOrange, BuyType::ToBuy, "UnselectedFrame", false, false, false, false},
        {kRed, BuyType::ToBuy, "UnselectedFrame", false, false, false, true},
        {kGold, BuyType::ToBuy, "UnselectedFrame", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const StoreItem& e = entry(c.id);
        const auto& item = Conf::Item.at(c.id);
        EXPECT_EQ(e.buyType, c.buyType);
        EXPECT_EQ(frameOf(e), c.frame);
        EXPECT_EQ(Shown(e.select), c.select);
        EXPECT_EQ(Shown(e.inUse), c.inUse);
        EXPECT_EQ(Shown(e.have), c.have);
        EXPECT_EQ(Shown(e.getButton), c.getButton);
        EXPECT_EQ(e.haveText->text(), Text(10041, Define::Language::English));
        // The string "0" in showIcon stands for no icon. The sprite name is still expected to
        // equal the table value, whether or not the icon is shown.
        EXPECT_EQ(Shown(e.icon), item.showIcon != "0");
        EXPECT_EQ(e.icon->sprite().atlas, "StoreItem");
        EXPECT_EQ(e.icon->sprite().sprite, item.showIcon);
        EXPECT_EQ(Shown(e.addInk), item.buff > 0);
        if (item.buff > 0) {
            // The bonus is written as a whole percentage: a buff of 10 reads "Ink+10%".
            EXPECT_EQ(e.addInk->text(), "Ink+" + std::to_string(item.buff) + "%");
        }
    }
    const StoreItem& red = entry(kRed);
    EXPECT_EQ(red.getText->text(), std::to_string(Conf::Item.at(kRed).itemPrice));
    EXPECT_EQ(red.getText->fontSize(), 28);
    EXPECT_EQ(red.getButtonImage->sprite().atlas, "Common");
    EXPECT_EQ(red.getButtonImage->sprite().sprite, "Button");
    // A video pencil is not for sale here: no price, and the button carries the video mark.
    const StoreItem& orange = entry(kOrange);
    EXPECT_EQ(orange.getButtonImage->sprite().sprite, "VideoUnlock");
    // This asks for the text's own flag. The button around it is hidden for this pencil, so Shown
    // would be false even if the price text had been left switched on.
    EXPECT_FALSE(orange.getText->node().activeSelf());
    // The sign-in gift says where it comes from.
    const StoreItem& gold = entry(kGold);
    // The same label that says a pencil is in use takes its words from the item's own row here,
    // with a different colour and a font size of 24.
    EXPECT_EQ(gold.inUse->text(), Conf::Item.at(kGold).showEnglishText);
    EXPECT_EQ(gold.inUse->color(), *engine::Color::fromHex("#b76610"));
    EXPECT_EQ(gold.inUse->fontSize(), 24);
}

TEST_F(StoreTest, AnEntryWithoutIconOrBonusShowsNeither) {
    // The rows are changed before the store is opened, so the entries are filled from the changed
    // values. The blue pencil is left alone as the control.
    Conf::Item.at(kRed).showIcon = "0";
    Conf::Item.at(kRed).buff = 0;
    openStore();
    EXPECT_FALSE(Shown(entry(kRed).icon));
    EXPECT_FALSE(Shown(entry(kRed).addInk));
    EXPECT_TRUE(Shown(entry(kBlue).icon));
    EXPECT_TRUE(Shown(entry(kBlue).addInk));
}

TEST_F(StoreTest, TheGridHoldsTwoEntriesARow) {
    struct Case {
        std::vector<int> dropped;
        // A row takes 302 and the grid adds 30 once, so four rows make 1238 and three make 936. An
        // odd last pencil still needs a full row: seven pencils give four rows, not three and a
        // half.
        float height;
    };
    // The shipped seven pencils take four rows; five take three.
    for (const Case& c : {Case{{}, 4 * 302 + 30}, Case{{kRed, kGold}, 3 * 302 + 30}}) {
        SCOPED_TRACE(c.height);
        // A new launch for each case, and the rows are erased before the store opens, so the
        // layout sees only the pencils that are left.
        launch();
        for (int id : c.dropped) Conf::Item.erase(id);
        openStore();
        auto size = store().grid->sizeDelta();
        EXPECT_FLOAT_EQ(size.x, 600);
        EXPECT_FLOAT_EQ(size.y, c.height);
        size_t active = 0;
        // Adds up the active flags, so an entry object that is kept but switched off does not
        // count as a pencil in the grid.
        for (StoreItem* e : store().storeItems) active += e->node().activeSelf();
        EXPECT_EQ(active, 7 - c.dropped.size());
    }
}

TEST_F(StoreTest, ShowingScrollsToTheTopWithoutABounceAndAClickKeepsThePlace) {
    openStore();
    engine::ui::ScrollView& scroll = *store().scrollRect;
    EXPECT_FLOAT_EQ(scroll.elasticity(), 0.1f);
    // Vertical position 1 is the top of the list and 0 the bottom, so 0.3 is well away from where
    // a fresh show would put it. A reset by the click below would be noticed.
    scroll.setNormalizedPosition({0, 0.3f});
    m.frames(1);
    // A preview lays the entries out again where they are.
    entry(kRed).OnStoreClick();
    m.frames(2);
    EXPECT_NEAR(scroll.normalizedPosition().y, 0.3f, 0.01f);
    EXPECT_FLOAT_EQ(scroll.elasticity(), 0.1f);

    // The reference to the scroll view is used again after the store is closed and shown, which
    // relies on the panel being hidden and reused rather than destroyed.
    store().OnCloseClick();
    m.frames(1);
    UIManager::ShowPanel<StorePanel>();
    // Read before any frame has run: showing sets the elasticity to zero at once, so the jump to
    // the top cannot spring back. One frame later the usual 0.1 is in place again.
    EXPECT_FLOAT_EQ(scroll.elasticity(), 0);
    m.frames(1);
    EXPECT_FLOAT_EQ(scroll.elasticity(), 0.1f);
    m.frames(1);
    EXPECT_NEAR(scroll.normalizedPosition().y, 1, 0.001f);
    // Entries are kept and filled again, not made anew.
    EXPECT_EQ(store().storeItems.size(), Conf::Item.size() - 2);
}

TEST_F(StoreTest, ClickingAnUnownedEntryPreviewsItAndAnOwnedOnePutsItInUse) {
    own(kBlue);
    openStore();
    ASSERT_TRUE(press(entry(kRed).node().find("StoreButton")));
    EXPECT_EQ(frameOf(entry(kRed)), "SelectedFrame");
    for (StoreItem* e : store().storeItems) {
        SCOPED_TRACE(e->item.ID);
        // The select mark is hidden on all entries during a preview, even on the pencil in use,
        // which otherwise shows it.
        EXPECT_FALSE(Shown(e->select));
        if (e->item.ID != kRed) {
            EXPECT_EQ(frameOf(*e), "UnselectedFrame");
        }
    }
    // Only the frame follows the preview: the pencil in use keeps its label.
    EXPECT_EQ(entry(kFirst).buyType, BuyType::Using);
    EXPECT_TRUE(Shown(entry(kFirst).inUse));
    EXPECT_EQ(PlayerSystem::GetPencilUseId(), kFirst);
    // A preview must not touch the save: the pencil in use stays the same, nothing is granted and
    // the phone does not buzz.
    EXPECT_EQ(PlayerSystem::GetItem(kRed), 0);
    EXPECT_TRUE(m.bridge.vibrations.empty());

    // An owned entry ends the preview and is put in use, with a buzz.
    ASSERT_TRUE(press(entry(kBlue).node().find("StoreButton")));
    EXPECT_EQ(PlayerSystem::GetPencilUseId(), kBlue);
    EXPECT_EQ(entry(kBlue).buyType, BuyType::Using);
    EXPECT_EQ(frameOf(entry(kBlue)), "SelectedFrame");
    EXPECT_TRUE(Shown(entry(kBlue).select));
    EXPECT_EQ(entry(kFirst).buyType, BuyType::Change);
    EXPECT_TRUE(Shown(entry(kFirst).have));
    EXPECT_EQ(frameOf(entry(kRed)), "UnselectedFrame");
    // The list holds a single buzz, which belongs to the second press, since it was checked to be
    // empty after the preview.
    EXPECT_EQ(m.bridge.vibrations, (std::vector<int64_t>{PlayerSystem::VibrateTime}));

    // The pencil in use answers the same way: it stays in use, and buzzes.
    entry(kBlue).OnStoreClick();
    // The handler was called directly, which bypasses the button and its cool-down after the press
    // just before.
    EXPECT_EQ(PlayerSystem::GetPencilUseId(), kBlue);
    EXPECT_EQ(m.bridge.vibrations.size(), 2u);
}

// Buying never takes more than the price, once, and never more than the purse holds.
TEST_F(StoreTest, BuyingSpendsThePriceOnceOrOpensTheCoinShortageTip) {
    const int price = Conf::Item.at(kGreen).itemPrice;
    // The cases below are built from the price. With a price of zero, "one coin short" would mean
    // a negative balance and "no coins" would be enough to buy.
    ASSERT_GT(price, 0);
    struct Case {
        const char* name;
        int coins;
        int presses;
        bool bought;
    };
    const Case cases[] = {
        {"one coin short", price - 1, 1, false},
        {"no coins", 0, 2, false},
        {"exactly the price", price, 1, true},
        {"a double press", price * 2, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A purchase made in one case would leave the pencil owned in the next, so each case gets
        // a save of its own.
        launch();
        setCoins(c.coins);
        openStore();
        // Cleared once the store is open, because opening it sends an event of its own and the
        // analytics list is compared in full below.
        coinEvents.clear();
        m.bridge.clear();
        engine::Node* buy = entry(kGreen).node().find("GetButton");
        ASSERT_TRUE(Shown(buy));
        // Taps directly rather than through press, which would wait 20 frames between the two. The
        // second tap therefore comes while the first press may still be playing its effect.
        for (int i = 0; i < c.presses; ++i) m.tap(*buy);
        m.frames(20);

        // The price is taken off once whatever the number of presses: a double press with twice
        // the price leaves exactly one price in the purse, not zero.
        int left = c.bought ? c.coins - price : c.coins;
        EXPECT_EQ(PlayerSystem::Coins, left);
        EXPECT_EQ(PlayerSystem::GetCoin(), left);
        EXPECT_EQ(PlayerSystem::GetItem(kGreen), c.bought ? 1 : 0);
        EXPECT_EQ(PlayerSystem::GetPencilUseId(), c.bought ? kGreen : kFirst);
        EXPECT_EQ(open("TipPanel"), !c.bought);
        if (!c.bought) {
            EXPECT_EQ(m.find("Canvas/TipPanel")->get<TipPanel>()->tipType,
                      Define::TipType::LackCoins);
            // A refused purchase raises no coin event and reports no payment, so listeners never
            // see a change that did not take place.
            EXPECT_TRUE(coinEvents.empty());
            EXPECT_EQ(sent("money_pay"), 0u);
            continue;
        }
        // Exactly one event, going from the old balance to the new one in a single step.
        EXPECT_EQ(coinEvents, (std::vector<std::pair<float, float>>{
                                  {static_cast<float>(c.coins), static_cast<float>(left)}}));
        EXPECT_EQ(analytics(), (Strings{"money_pay", "money_pay_buypen3"}));
        // In use at once; the pencil used before shows its badge.
        EXPECT_EQ(entry(kGreen).buyType, BuyType::Using);
        EXPECT_FALSE(Shown(entry(kGreen).getButton));
        EXPECT_TRUE(Shown(entry(kFirst).have));
        EXPECT_EQ(store().coin->text(), std::to_string(left));
        // Even a handler called again (a tap that lands late) finds nothing to pay.
        entry(kGreen).OnGetClick();
        // This matters most in the double press case, where the purse still holds the full price
        // and a second payment could be afforded. Ownership has to stop it, not a lack of coins.
        EXPECT_EQ(PlayerSystem::GetCoin(), left);
    }
}

// The coin offer's cool-down text, second by second, in both languages.
TEST_F(StoreTest, TheCountdownReadsTheTimeLeftAndNeverAllZeros) {
    struct Case {
        double left;          // seconds to the end of the rest
        const char* english;  // nullptr: the offer is open
        const char* chinese;
    };
    // Fractions of a second are dropped: 1.9 seconds read as 00:00:01, and 0.9 would read as all
    // zeros, so the offer is already open by then. The second case is 125 seconds, two minutes and
    // five.
    const Case cases[] = {
        {restSeconds() - 1.0, "Ready in 00:29:59", "00:29:59后可领取"},
        {3725.0 - 3600.0, "Ready in 00:02:05", "00:02:05后可领取"},
        {1.0, "Ready in 00:00:01", "00:00:01后可领取"},
        {1.9, "Ready in 00:00:01", "00:00:01后可领取"},
        {0.9, nullptr, nullptr},
        {0.0, nullptr, nullptr},
        {-5.0, nullptr, nullptr},
    };
    // The first expected text, 00:29:59, holds only for a rest of 1800 seconds, so a change of the
    // table stops the test here with a plain reason.
    ASSERT_EQ(restSeconds(), 1800);
    openStore();
    for (Define::Language language : {Define::Language::English, Define::Language::Chinese}) {
        PlayerSystem::Language = language;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << c.left << " s left, language " << static_cast<int>(language));
            // Places the last payment so that the wanted time is left. For 125 seconds it lies
            // 1675 seconds in the past, and 1800 minus 1675 gives 125 again.
            PlayerSystem::LastManyCoinTime = now().addSeconds(c.left - restSeconds());
            store().RefreshTime();
            const char* expected = language == Define::Language::English ? c.english : c.chinese;
            // The flag and the mask over the offer have to change together, or the offer would
            // look open while still resting, or the other way round.
            EXPECT_EQ(store().isCountdown, expected != nullptr);
            EXPECT_EQ(Shown(store().getManyCoinMask), expected != nullptr);
            if (expected) {
                EXPECT_EQ(store().countdown->text(), expected);
            }
        }
    }
}

TEST_F(StoreTest, TheRestRunsDownFrameByFrameAndOpensTheOfferWithoutShowingZero) {
    // Set before the store opens, so that the show itself finds the rest still running and starts
    // the countdown.
    PlayerSystem::LastManyCoinTime = now().addSeconds(2.5 - restSeconds());
    openStore();
    ASSERT_TRUE(store().isCountdown);
    std::vector<std::string> seen;
    // The limit of 60 rounds, six seconds of advanced clock, keeps a countdown that never ends
    // from hanging the test. The check after the loop then reports it.
    for (int i = 0; i < 60 && store().isCountdown; ++i) {
        m.clock.advanceSeconds(0.1);
        m.frames(1);
        // Texts are collected only while the mask is visible, since what the hidden label holds
        // after the offer opens is never seen by the player.
        if (Shown(store().getManyCoinMask)) seen.push_back(store().countdown->text());
    }
    EXPECT_FALSE(store().isCountdown);
    EXPECT_FALSE(Shown(store().getManyCoinMask));
    // front and back on an empty list are undefined behaviour, so the test must stop here if
    // nothing was collected.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "Ready in 00:00:02");
    EXPECT_EQ(seen.back(), "Ready in 00:00:01");
    for (const std::string& text : seen) EXPECT_EQ(text.find("00:00:00"), std::string::npos);
}

TEST_F(StoreTest, TheCoinOfferPaysForAFinishedVideoOncePerRest) {
    // With this reply set, the request for a video is answered as finished without a further call
    // from the test.
    m.bridge.replies["showRewardsVideoAd"] = {"OnShowRewardsVideoAdFinished"};
    openStore();
    ASSERT_FALSE(store().isCountdown);
    ASSERT_TRUE(press(offerButton()));

    EXPECT_EQ(PlayerSystem::GetCoin(), 1000 + offerCoins());
    EXPECT_TRUE(open("GetPanel"));
    EXPECT_EQ(m.find("Canvas/GetPanel")->get<GetPanel>()->count->text(),
              std::to_string(offerCoins()));
    EXPECT_EQ(PlayerSystem::LastManyCoinTime, now());
    // The start of the rest is checked in the saved value as well as in the field, so that a
    // restart would not open the offer early.
    EXPECT_EQ(PlayerSystem::GetLastManyCoinTime(), now());
    EXPECT_TRUE(store().isCountdown);
    EXPECT_TRUE(Shown(store().getManyCoinMask));
    EXPECT_EQ(PlayerSystem::GetStoreWatchVideoFromPencilTimes(), 1);
    EXPECT_EQ(sent("n_video_event_shop_pen"), 1u);
    EXPECT_EQ(sent("n_video1_shop_pen"), 1u);
    // The request is compared as one string, so the order of its fields counts as well as their
    // values.
    const std::string request =
        "{\"rewardName\":\"Coin\",\"rewardNum\":" + std::to_string(offerCoins()) +
        ",\"userId\":\"\",\"mediaExtra\":\"\",\"gameLevel\":0}";
    EXPECT_EQ(m.bridge.textsOf("showRewardsVideoAd"), (Strings{request}));
    // Closed here so that the check further down can tell whether a new payment opened it again.
    UIManager::ClosePanel<GetPanel>();

    // During the rest the offer asks for nothing, and a completion that arrives pays nothing.
    m.clock.advanceSeconds(60);
    // The clock has moved 60 seconds, far short of the rest, so the click must not send a second
    // request. The finished report that follows is called by hand and must leave the balance alone
    // too.
    store().OnGetManyCoinClick();
    EXPECT_EQ(m.bridge.textsOf("showRewardsVideoAd").size(), 1u);
    store().OnWatchVideoFinished();
    m.frames(2);
    EXPECT_EQ(PlayerSystem::GetCoin(), 1000 + offerCoins());
    EXPECT_FALSE(open("GetPanel"));
    EXPECT_EQ(PlayerSystem::GetStoreWatchVideoFromPencilTimes(), 1);

    // After the rest: a video that is not reported finished pays nothing...
    m.clock.advanceSeconds(restSeconds());
    m.frames(1);
    EXPECT_FALSE(store().isCountdown);
    // Without a reply the next request stays open, which gives the time between asking for a video
    // and hearing that it ended.
    m.bridge.replies.clear();
    m.frames(130);  // the button's own cool-down after the first press
    ASSERT_TRUE(press(offerButton()));
    EXPECT_EQ(PlayerSystem::GetCoin(), 1000 + offerCoins());
    EXPECT_FALSE(open("GetPanel"));
    // ...and its report, when it comes, pays once however often it is repeated.
    m.bridge.answer("OnShowRewardsVideoAdFinished");
    // The first report uses up the pending request, so this one finds nothing to pay for. The
    // balance grows by one payment, not two.
    m.bridge.answer("OnShowRewardsVideoAdFinished");
    m.frames(3);
    EXPECT_EQ(PlayerSystem::GetCoin(), 1000 + 2 * offerCoins());
    EXPECT_EQ(PlayerSystem::GetStoreWatchVideoFromPencilTimes(), 2);
    // The number in the event name follows the count of paid videos: the first sent
    // n_video1_shop_pen, the second sends n_video2_shop_pen.
    EXPECT_EQ(sent("n_video2_shop_pen"), 1u);
}

TEST_F(StoreTest, AVideoEndingAfterTheStoreIsClosedStillPaysAndOneAfterTheSceneIsDropped) {
    openStore();
    store().OnGetManyCoinClick();
    // The request is still unanswered when the store closes. The payment must not depend on the
    // panel being visible when the report arrives.
    store().OnCloseClick();
    m.frames(1);
    m.bridge.answer("OnShowRewardsVideoAdFinished");
    m.frames(2);
    EXPECT_EQ(PlayerSystem::GetCoin(), 1000 + offerCoins());

    // The first video started a rest, so the clock is moved one second past its end. Otherwise the
    // next click would ask for no video and the second half would prove nothing.
    m.clock.advanceSeconds(restSeconds() + 1);
    openStore();
    store().OnGetManyCoinClick();
    m.world->loadSceneNow("MainMenu");
    m.frames(2);
    m.bridge.answer("OnShowRewardsVideoAdFinished");
    m.frames(2);
    // The same balance as after the first video: a report that arrives after the scene holding the
    // request was replaced adds nothing.
    EXPECT_EQ(PlayerSystem::GetCoin(), 1000 + offerCoins());
}

TEST_F(StoreTest, TextsFollowTheLanguageWithTheirSizes) {
    openStore();
    struct Expect {
        engine::ui::Text* text;
        // The record holds the words, and the other two are font sizes. The title, for example, is
        // 36 in English and 56 in Chinese.
        int record, english, chinese;
    };
    const Expect expected[] = {
        {store().title, 10036, 36, 56},
        {store().titleOutline, 10036, 36, 56},
        {store().getManyCoinText, 10040, 24, 36},
    };
    // The store was opened in English, so starting with Chinese makes both rounds a real change of
    // language.
    for (Define::Language language : {Define::Language::Chinese, Define::Language::English}) {
        SCOPED_TRACE(static_cast<int>(language));
        PlayerSystem::Language = language;
        PlayerSystem::OnRefreshLanguage();
        for (const Expect& e : expected) {
            EXPECT_EQ(e.text->text(), Text(e.record, language));
            EXPECT_EQ(e.text->fontSize(),
                      language == Define::Language::English ? e.english : e.chinese);
        }
        EXPECT_EQ(store().getManyCoinText->node().localPosition(), (engine::Vec3{-20, 20, 0}));
    }
    // Entries take the new language at their next layout.
    PlayerSystem::Language = Define::Language::Chinese;
    // The refresh reaches the panel's own texts at once but not the entries, which keep their
    // English label until OnRefreshStore lays them out again.
    PlayerSystem::OnRefreshLanguage();
    EXPECT_EQ(entry(kFirst).inUse->text(), Text(10042, Define::Language::English));
    PlayerSystem::OnRefreshStore(0);
    EXPECT_EQ(entry(kFirst).inUse->text(), Text(10042, Define::Language::Chinese));
    // Chinese takes the word in front of the number from the language table, whereas the English
    // line checked earlier is a fixed "Ink+".
    EXPECT_EQ(entry(kBlue).addInk->text(), Text(10059, Define::Language::Chinese) + "+10%");
    EXPECT_EQ(entry(kGold).inUse->text(), Conf::Item.at(kGold).showText);

    // Without a language nothing is rewritten.
    PlayerSystem::Language = Define::Language::None;
    // The texts have to stay as the last real language left them, so both checks below still
    // expect Chinese.
    PlayerSystem::OnRefreshLanguage();
    PlayerSystem::OnRefreshStore(0);
    EXPECT_EQ(store().title->text(), Text(10036, Define::Language::Chinese));
    EXPECT_EQ(entry(kFirst).haveText->text(), Text(10041, Define::Language::Chinese));
}

TEST_F(StoreTest, ThePurseOpensTheCoinOfferAndFollowsTheBalance) {
    openStore();
    EXPECT_EQ(store().coin->text(), "1000");
    ASSERT_TRUE(press(m.find("Canvas/StorePanel/CoinButton")));
    EXPECT_TRUE(open("GetCoinPanel"));
    EXPECT_TRUE(open("StorePanel"));
    setCoins(1234);
    // Setting the balance is followed by this call, which announces the change from 1000 to 1234.
    // The label is read only after 120 frames, so it has time to settle on the new amount.
    PlayerSystem::OnRefreshCoin(1000, 1234);
    m.frames(120);
    EXPECT_EQ(store().coin->text(), "1234");
}

TEST_F(StoreTest, TheCloseButtonAndTheBackKeyCloseTheStore) {
    openStore();
    ASSERT_TRUE(press(m.find("Canvas/StorePanel/CloseButton")));
    EXPECT_FALSE(open("StorePanel"));
    m.frames(130);  // the button's cool-down
    openStore();
    // True means the back key was used up by closing a panel. It takes away the store alone, and
    // the main menu beneath stays open.
    EXPECT_TRUE(UIManager::HandleBack());
    EXPECT_FALSE(open("StorePanel"));
    EXPECT_TRUE(open("MainPanel"));
}

}  // namespace

namespace {

// The pictures in docs/screenshots (with INKFLOW_SCREENSHOT_DIR set), and the fit of every
// text in both languages whether or not pictures are taken: a fresh player, and one with
// pencils bought and the coin offer resting.
TEST(StorePictures, FreshAndOwnedInBothLanguages) {
    for (const char* suffix : {"en", "zh"}) {
        for (bool owned : {false, true}) {
            std::string name = std::string(owned ? "store-owned-" : "store-") + suffix;
            SCOPED_TRACE(name);
            game_testing::MapFixture m;
            // The suffix is turned into a string first, because comparing two const char pointers
            // would compare addresses and not letters.
            GameHost::SetLanguageOverride(std::string(suffix) == "en" ? Define::Language::English
                                                                      : Define::Language::Chinese);
            m.start();
            GameHost::SetLanguageOverride(std::nullopt);
            m.frames(15);
            PlayerSystem::Coins = owned ? 350 : 1280;
            if (owned) {
                PlayerSystem::SetItem(kBlue, 1);
                PlayerSystem::SetItem(kGreen, 1);
                PlayerSystem::SetPencilUseId(kBlue);
                // Ten minutes into a rest of thirty, so the picture shows the countdown with about
                // twenty minutes left. This has to be set before the panel is shown, which is when
                // the store reads it.
                PlayerSystem::LastManyCoinTime = m.clock.nowLocal().addSeconds(-600);
            }
            UIManager::ShowPanel<StorePanel>();
            m.frames(40);  // past the opening
            engine::Node* panel = m.find("Canvas/StorePanel");
            // The panel is dereferenced on the next line, so a missing one must end the test here.
            ASSERT_NE(panel, nullptr);
            panel_testing::ExpectTextsFit(*panel);
            m.screenshot(name);
            if (owned) {
                // The lower rows, and the sign-in gift's note.
                panel->get<StorePanel>()->scrollRect->setNormalizedPosition({0, 0});
                // The new scroll position needs frames to take effect before the texts are
                // measured and the second picture is taken.
                m.frames(2);
                panel_testing::ExpectTextsFit(*panel);
                m.screenshot(name + "-bottom");
            }
            EXPECT_EQ(m.resources.missingCount(), 0u);
            EXPECT_FALSE(m.captured.contains("missing"));
        }
    }
}

}  // namespace
