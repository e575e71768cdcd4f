// The coin offer and the reward panel over the main menu, as the store, the sign-in, the
// dial and the result panel open them.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../level/level_fixture.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"
#include "game/config/conf.h"
#include "game/config/define.h"
#include "game/config/global_params.h"
#include "game/core/game_host.h"
#include "game/core/player_system.h"
#include "game/level/game_manager.h"
#include "game/level/glass_fill.h"
#include "game/level/settlement_panel.h"
#include "game/panels/get_coin_panel.h"
#include "game/panels/get_panel.h"
#include "game/services/global.h"
#include "game/ui/ui_manager.h"
#include "map_fixture.h"
#include "text_fit.h"

namespace {

using ServerBase::Config::Conf;
using Strings = std::vector<std::string>;

constexpr int kItem = 102;  // a pencil nobody owns at the start

// Runs the coin offer and the reward panel over a started main menu with 120 coins. `coinEvents`
// keeps each reported coin change as from and to, so a test can tell how often a change was
// announced and not only where the balance ended.
struct RewardPanels : ::testing::Test {
    game_testing::MapFixture m;
    std::vector<std::pair<float, float>> coinEvents;

    void SetUp() override {
        m.start();
        m.frames(15);
        // The balance lives in the field and in the value read by GetCoin(). Both start at 120, so
        // a test can require them to stay equal.
        PlayerSystem::Coins = 120;
        PlayerSystem::SetCoins(120);
        // Added only after the coins are set, so that the preparation itself is not recorded.
        PlayerSystem::EventRefreshCoin.Add(
            this, [this](float from, float to) { coinEvents.emplace_back(from, to); });
        // Start-up makes native calls of its own; the tests count from here.
        m.bridge.clear();
        m.bridge.vibrations.clear();
    }
    // The handler holds `this` and sits in a static event, so it must go before the fixture does,
    // or a later coin change would call into a destroyed object.
    void TearDown() override { PlayerSystem::EventRefreshCoin.Remove(this); }

    engine::Node* panelNode(const char* name) const {
        return m.find(std::string("Canvas/") + name);
    }
    // False both for a panel without a node and for one that is hidden.
    bool open(const char* name) const {
        engine::Node* n = panelNode(name);
        return n && n->activeInHierarchy();
    }
    // This and offer() dereference the node directly, so the panel must have been shown before.
    GetPanel& reward() const { return *panelNode("GetPanel")->get<GetPanel>(); }
    GetCoinPanel& offer() const { return *panelNode("GetCoinPanel")->get<GetCoinPanel>(); }
    // `value` is an amount for hints and coins but an item id for Item.
    void showReward(int type, int value) {
        UIManager::ShowPanel<GetPanel>({type, value});
        m.frames(1);
    }
    Strings analytics() const { return m.bridge.textsOf("setAnalytics"); }
    // Counts exact matches since the bridge was last cleared.
    size_t sent(const std::string& event) const {
        Strings all = analytics();
        return static_cast<size_t>(std::count(all.begin(), all.end(), event));
    }
    // The extra frames let the button's action finish, so its result can be checked as soon as
    // this returns true.
    bool tapPath(const std::string& path) {
        engine::Node* n = m.find(path);
        if (!n || !m.tap(*n)) return false;
        m.frames(20);  // past a press effect's delay
        return true;
    }
    // Read from the configuration, so the expected sums follow the shipped amount.
    int videoCoins() const { return GlobalParams::Int(GlobalParamId::VideoCoins); }
};

// The grant happens on showing: 120 + 50 gives 170 in the field and in the stored value, announced
// by one event, while startCoins keeps the 120 from before.
TEST_F(RewardPanels, ACoinRewardIsPaidByThePanelOncePerShow) {
    showReward(Define::RewardType::Coin, 50);
    ASSERT_TRUE(open("GetPanel"));
    EXPECT_EQ(PlayerSystem::Coins, 170);
    EXPECT_EQ(PlayerSystem::GetCoin(), 170);
    EXPECT_EQ(coinEvents, (std::vector<std::pair<float, float>>{{120, 170}}));
    EXPECT_FLOAT_EQ(reward().startCoins, 120);
    EXPECT_EQ(reward().count->text(), "50");
    EXPECT_EQ(reward().icon->sprite().sprite, "Coins");
    EXPECT_EQ(m.bridge.vibrations, (std::vector<int64_t>{PlayerSystem::VibrateTime}));

    // Shown again while open: a second grant, not a repeat of the first.
    showReward(Define::RewardType::Coin, 30);
    EXPECT_EQ(PlayerSystem::GetCoin(), 200);
    EXPECT_EQ(coinEvents.back(), (std::pair<float, float>{170, 200}));
    size_t made = 0;  // one object per panel type
    // Each comparison adds 0 or 1, which counts the nodes of that name under the canvas.
    for (engine::Node* n : m.find("Canvas")->children()) made += n->name() == "GetPanel";
    EXPECT_EQ(made, 1u);
}

// What each reward type shows, what it pays, and that every show is counted.
TEST_F(RewardPanels, EachRewardTypeShowsItsPictureAndOnlyCoinsArePaid) {
    const auto& item = Conf::Item.at(kItem);
    struct Case {
        int type, value;
        const char* atlas;  // nullptr: the picture of the show before stays
        std::string sprite;
        // Height of the icon in its parent; an item sits at 56, hints and coins at 40.
        float y;
        const char* count;  // nullptr: the count of the show before stays
        // Coins the balance should gain from this show.
        int paid;
    };
    // An item's value is its id, so its count reads 1 and not 102. The last two rows, None and the
    // unknown type 9, must leave the picture and count of the row before them, Coins and -30.
    const Case cases[] = {
        {Define::RewardType::Hint, 3, "Common", "Hint", 40, "3", 0},
        {Define::RewardType::Item, kItem, "StoreItem", item.showIcon, 56, "1", 0},
        {Define::RewardType::Coin, 50, "Common", "Coins", 40, "50", 50},
        // A reward never takes coins away.
        {Define::RewardType::Coin, -30, "Common", "Coins", 40, "-30", 0},
        {Define::RewardType::None, 7, nullptr, "", 0, nullptr, 0},
        {9, 7, nullptr, "", 0, nullptr, 0},
    };
    // Field and stored value both start at 2, so a hint reward that paid out would show in one or
    // the other.
    PlayerSystem::FreeHintTimes = 2;
    PlayerSystem::SetFreeHintTimes(2);
    int owned = PlayerSystem::GetItem(kItem);
    // A show to leave something behind for the types that change nothing.
    showReward(Define::RewardType::Hint, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", value " << c.value);
        // Taken anew for each row, because the rows share one panel and one balance: the types
        // that change nothing are compared with this, and payments are measured as differences.
        engine::ui::SpriteRef before = reward().icon->sprite();
        engine::Vec3 beforeAt = reward().icon->node().localPosition();
        std::string beforeCount = reward().count->text();
        int coins = PlayerSystem::GetCoin();
        size_t events = coinEvents.size();
        m.bridge.clear();
        m.bridge.vibrations.clear();

        showReward(c.type, c.value);

        EXPECT_TRUE(open("GetPanel"));
        EXPECT_EQ(PlayerSystem::GetCoin() - coins, c.paid);
        EXPECT_EQ(PlayerSystem::Coins, PlayerSystem::GetCoin());
        // A coin reward is announced even when it pays nothing: the -30 row raises one event with
        // the balance unchanged.
        EXPECT_EQ(coinEvents.size() - events, c.type == Define::RewardType::Coin ? 1u : 0u);
        EXPECT_EQ(PlayerSystem::FreeHintTimes, 2);
        EXPECT_EQ(PlayerSystem::GetFreeHitTimes(), 2);
        EXPECT_EQ(PlayerSystem::GetItem(kItem), owned);
        // The same event goes out for hints and items too, so it counts shows and not coins.
        EXPECT_EQ(analytics(), (Strings{"n_event_coin"}));
        EXPECT_EQ(m.bridge.vibrations, (std::vector<int64_t>{PlayerSystem::VibrateTime}));
        if (c.atlas) {
            EXPECT_EQ(reward().icon->sprite().atlas, c.atlas);
            EXPECT_EQ(reward().icon->sprite().sprite, c.sprite);
            EXPECT_EQ(reward().icon->node().localPosition(), (engine::Vec3{-6, c.y, 0}));
        } else {
            EXPECT_EQ(reward().icon->sprite(), before);
            EXPECT_EQ(reward().icon->node().localPosition(), beforeAt);
        }
        EXPECT_EQ(reward().count->text(), c.count ? std::string(c.count) : beforeCount);
    }
}

TEST_F(RewardPanels, AnItemShowsAtAFifthOfItsPicturesPixels) {
    const auto& item = Conf::Item.at(kItem);
    auto atlas = Global::LoadSpriteAtlas("SpriteAtlases/StoreItem");
    ASSERT_TRUE(atlas);
    auto sprite = atlas->get(item.showIcon);
    ASSERT_TRUE(sprite);
    showReward(Define::RewardType::Item, kItem);
    // Half size for the layout's scale, then 2.5 times smaller.
    engine::Vec2 size = reward().icon->node().get<engine::ui::RectLayout>()->sizeDelta();
    // A picture 200 pixels wide is halved to 100 and then divided by 2.5, which leaves 40, a
    // fifth.
    EXPECT_FLOAT_EQ(size.x, sprite->pixelSize().x * 0.5f / 2.5f);
    EXPECT_FLOAT_EQ(size.y, sprite->pixelSize().y * 0.5f / 2.5f);
    // A later coin reward is sized from its own picture, not from the shrunk one.
    showReward(Define::RewardType::Coin, 5);
    auto coins = Global::LoadSpriteAtlas("SpriteAtlases/Common")->get("Coins");
    size = reward().icon->node().get<engine::ui::RectLayout>()->sizeDelta();
    EXPECT_FLOAT_EQ(size.x, coins->pixelSize().x * 0.5f);
}

TEST_F(RewardPanels, BothButtonsCloseTheRewardAfterTheirSquash) {
    for (const char* button : {"ConfirmButton", "CloseButton"}) {
        SCOPED_TRACE(button);
        showReward(Define::RewardType::Coin, 10);
        // Read after the show has paid, so the check below proves that closing does not pay a
        // second time.
        int coins = PlayerSystem::GetCoin();
        engine::Node* n = m.find(std::string("Canvas/GetPanel/") + button);
        ASSERT_NE(n, nullptr);
        ASSERT_TRUE(m.tap(*n));
        EXPECT_TRUE(open("GetPanel"));  // the action waits for the squash
        m.frames(20);
        EXPECT_FALSE(open("GetPanel"));
        EXPECT_EQ(PlayerSystem::GetCoin(), coins);
        m.frames(130);  // the cool-down
    }
}

TEST_F(RewardPanels, TwoCoinVideosInARowPayTwiceOneRewardEach) {
    // With this reply set, the bridge answers each video request as finished without further help,
    // so one press runs the whole path from request to payment and reward panel.
    m.bridge.replies["showRewardsVideoAd"] = {"OnShowRewardsVideoAdFinished"};
    UIManager::ShowPanel<GetCoinPanel>();
    m.frames(1);
    ASSERT_TRUE(open("GetCoinPanel"));
    EXPECT_EQ(offer().count->text(), GlobalParams::Text(GlobalParamId::VideoCoins));
    EXPECT_EQ(offer().coin->text(), "120");
    ASSERT_GT(videoCoins(), 0);

    for (int video = 1; video <= 2; ++video) {
        SCOPED_TRACE(video);
        ASSERT_TRUE(tapPath("Canvas/GetCoinPanel/ConfirmButton"));
        // The offer was opened at 120 coins, and each round adds one video's worth.
        EXPECT_EQ(PlayerSystem::GetCoin(), 120 + video * videoCoins());
        ASSERT_TRUE(open("GetPanel"));
        EXPECT_EQ(reward().count->text(), std::to_string(videoCoins()));
        EXPECT_TRUE(open("GetCoinPanel"));  // stays for another video
        EXPECT_EQ(offer().coin->text(), std::to_string(PlayerSystem::Coins));
        // Closed before the next round, so that an open reward panel there can only come from the
        // second video.
        ASSERT_TRUE(tapPath("Canvas/GetPanel/CloseButton"));
        EXPECT_FALSE(open("GetPanel"));
    }
    const std::string request =
        "{\"rewardName\":\"Coin\",\"rewardNum\":" + std::to_string(videoCoins()) +
        ",\"userId\":\"\",\"mediaExtra\":\"\",\"gameLevel\":0}";
    // The requests are compared as whole texts, so the order and spelling of the fields count as
    // well as their values.
    EXPECT_EQ(m.bridge.textsOf("showRewardsVideoAd"), (Strings{request, request}));
    EXPECT_EQ(sent("n_video_event_coin"), 2u);
    EXPECT_EQ(sent("n_event_coin"), 2u);
    EXPECT_EQ(coinEvents.size(), 2u);
}

// The native side decides what is paid: a video not reported finished pays nothing,
// and one request pays once however often it is reported.
TEST_F(RewardPanels, OnlyAFinishedVideoPaysAndEachRequestPaysOnce) {
    // How often the offer's button is pressed, how often the native side reports a finished video,
    // and how many payments should follow.
    struct Case {
        int presses, answers, payments;
    };
    // Two answers to one press pay once, and so do two presses with two answers: a second press
    // while a request is waiting earns nothing extra.
    for (Case c : {Case{1, 0, 0}, Case{1, 1, 1}, Case{1, 2, 1}, Case{2, 2, 1}, Case{2, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.presses << " presses, " << c.answers << " answers");
        // The reward panel may still be open from the round before, and the check below takes an
        // open one as the sign of a payment.
        UIManager::ClosePanel<GetPanel>();
        UIManager::ShowPanel<GetCoinPanel>();
        m.frames(1);
        int coins = PlayerSystem::GetCoin();
        // No reply is set up in this test, so a request stays unanswered until the loop below
        // answers it by hand.
        for (int i = 0; i < c.presses; ++i) offer().OnConfirmClick();
        for (int i = 0; i < c.answers; ++i) m.bridge.answer("OnShowRewardsVideoAdFinished");
        m.frames(3);
        EXPECT_EQ(PlayerSystem::GetCoin() - coins, c.payments * videoCoins());
        EXPECT_EQ(open("GetPanel"), c.payments > 0);
        EXPECT_TRUE(open("GetCoinPanel"));
        EXPECT_EQ(offer().coin->text(),
                  c.payments > 0 ? std::to_string(PlayerSystem::Coins) : std::to_string(coins));
        // What is still waiting belongs to this case only.
        m.bridge.answer("OnShowRewardsVideoAdFinished");
        // After a round without answers, such as one press and none, the late payment lands here,
        // before the next round reads its starting coins.
        m.frames(2);
    }
}

TEST_F(RewardPanels, TheCloseButtonHidesTheOfferAtOnce) {
    UIManager::ShowPanel<GetCoinPanel>();
    m.frames(1);
    // The 10 frames inside tap() are enough here, whereas the reward panel's buttons are still
    // waiting for their squash at that point.
    ASSERT_TRUE(m.tap(*m.find("Canvas/GetCoinPanel/CloseButton")));
    EXPECT_FALSE(open("GetCoinPanel"));
    EXPECT_TRUE(m.bridge.textsOf("showRewardsVideoAd").empty());
    // The back key closes it too.
    UIManager::ShowPanel<GetCoinPanel>();
    m.frames(1);
    // True means that the key was used up by closing a panel.
    EXPECT_TRUE(UIManager::HandleBack());
    EXPECT_FALSE(open("GetCoinPanel"));
}

TEST_F(RewardPanels, TextsFollowTheLanguageWithTheirSizes) {
    struct Expect {
        const char* path;
        // The id of the record in Conf::Language, then the font size for each language.
        int record, english, chinese;
    };
    // A text and its outline share record and sizes, since they are laid over each other and must
    // match.
    const Expect expected[] = {
        {"GetCoinPanel/Title", 10016, 32, 55},
        {"GetCoinPanel/TitleOutline", 10016, 32, 55},
        {"GetCoinPanel/SubTitle", 10017, 28, 40},
        {"GetCoinPanel/ConfirmButton/Text", 10014, 40, 48},
        {"GetCoinPanel/ConfirmButton/TextOutline", 10014, 40, 48},
        {"GetPanel/Title", 10015, 28, 40},
        {"GetPanel/TitleOutline", 10015, 28, 40},
        {"GetPanel/ConfirmButton/Text", 10014, 40, 48},
        {"GetPanel/ConfirmButton/TextOutline", 10014, 40, 48},
    };
    // Both panels are shown first, so that their texts exist when they are looked up and are open
    // when the language changes.
    UIManager::ShowPanel<GetCoinPanel>();
    showReward(Define::RewardType::Hint, 1);
    // The order matters for the last check of the test, which expects the Chinese text to be left
    // standing.
    for (Define::Language language : {Define::Language::English, Define::Language::Chinese}) {
        bool english = language == Define::Language::English;
        SCOPED_TRACE(english ? "English" : "Chinese");
        PlayerSystem::Language = language;
        // The panels are already open, so the new language reaches them through this announcement
        // and not through a new show.
        PlayerSystem::OnRefreshLanguage();
        for (const Expect& e : expected) {
            SCOPED_TRACE(e.path);
            auto* text = m.find(std::string("Canvas/") + e.path)->get<engine::ui::Text>();
            const auto& record = Conf::Language.at(e.record);
            EXPECT_EQ(text->text(), english ? record.English : record.Chinese);
            EXPECT_EQ(text->fontSize(), english ? e.english : e.chinese);
        }
    }
    // Without a language nothing is rewritten.
    PlayerSystem::Language = Define::Language::None;
    PlayerSystem::OnRefreshLanguage();
    // Chinese was the last language of the loop, so an untouched title still reads the Chinese
    // record.
    EXPECT_EQ(reward().title->text(), Conf::Language.at(10015).Chinese);
}

// Uses the level fixture instead of the menu, because here the offer opens under the game
// manager's node.
TEST(RewardFromResult, TheResultsCoinButtonOpensTheCoinOffer) {
    game_testing::LevelFixture level;
    level.startLevel(1);
    engine::Node* glass = level.world->createNode("ResultGlass");
    auto* fill = glass->add<GlassFill>();
    level.frames(1);
    // Pass and stars are set by hand in place of playing the level, and the result is then opened
    // directly.
    PlayerSystem::IsPassCurrentLevel = true;
    PlayerSystem::CurrentLevelStars = 3;
    fill->ShowSettlement();
    level.frames(1);
    engine::Node* result = level.manager().node().find("SettlementPanel");
    ASSERT_NE(result, nullptr);
    // Calls the button's handler itself, so neither layout nor press effect takes part.
    result->get<SettlementPanel>()->OnCoinClick();
    level.frames(1);
    engine::Node* offer = level.manager().node().find("GetCoinPanel");
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->activeInHierarchy());
    // Over the result, which stays open behind it.
    EXPECT_TRUE(result->activeInHierarchy());
    // The later sibling lies in front.
    EXPECT_GT(offer->siblingIndex(), result->siblingIndex());
}

}  // namespace

namespace {

// The pictures in docs/screenshots (with INKFLOW_SCREENSHOT_DIR set), and the fit of every
// text in both languages whether or not pictures are taken.
TEST(RewardPanelPictures, EveryKindInBothLanguages) {
    struct Shot {
        const char* name;
        // Any other value is a reward type and opens the reward panel.
        int type;  // 0: the coin offer
        int value;
    };
    const Shot shots[] = {
        {"get-coin-panel", 0, 0},
        {"get-panel-coins", Define::RewardType::Coin, 50},
        {"get-panel-hint", Define::RewardType::Hint, 3},
        {"get-panel-item", Define::RewardType::Item, kItem},
    };
    for (const char* suffix : {"en", "zh"}) {
        for (const Shot& s : shots) {
            SCOPED_TRACE(std::string(s.name) + "-" + suffix);
            // A new fixture for each picture, so that no open panel or balance carries over from
            // the one before.
            game_testing::MapFixture m;
            // The menu behind in the same language, logo and all.
            GameHost::SetLanguageOverride(std::string(suffix) == "en" ? Define::Language::English
                                                                      : Define::Language::Chinese);
            m.start();
            // Lifted once the menu has started with it, so that the choice does not reach later
            // tests.
            GameHost::SetLanguageOverride(std::nullopt);
            // Set after start-up and before the panel is shown, so the offer opens with this
            // balance.
            PlayerSystem::Coins = 1280;
            m.frames(15);
            if (s.type == 0) {
                UIManager::ShowPanel<GetCoinPanel>();
            } else {
                UIManager::ShowPanel<GetPanel>({s.type, s.value});
            }
            m.frames(40);  // past the opening
            engine::Node* panel = m.find(s.type == 0 ? "Canvas/GetCoinPanel" : "Canvas/GetPanel");
            ASSERT_NE(panel, nullptr);
            // Runs with or without a screenshot folder, unlike the picture taken below.
            panel_testing::ExpectTextsFit(*panel);
            // The names combine kind and language, such as get-panel-hint-en, and screenshot()
            // adds the .png.
            m.screenshot(std::string(s.name) + "-" + suffix);
            // Missing assets are looked for in two ways, by the resource counter and by the word
            // in the log.
            EXPECT_EQ(m.resources.missingCount(), 0u);
            EXPECT_FALSE(m.captured.contains("missing"));
        }
    }
}

}  // namespace
