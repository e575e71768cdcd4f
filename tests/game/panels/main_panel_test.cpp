/*
 * Drives the main menu through a whole simulated game and checks what a player would see: buttons,
 * red dots, captions, scene changes and the pulsing play button. Each test calls start() to load
 * the menu, changes the store or the PlayerSystem statics, then runs frames until the effect can
 * be read from the nodes. Values written before a load are picked up by the menu as it starts;
 * changes made while it is open are followed by the matching OnRefresh call. Presses travel as
 * pointer events, so layout and press effect take part too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/config/conf.h"
#include "game/config/global_params.h"
#include "game/core/game_host.h"
#include "game/core/player_system.h"
#include "game/panels/main_panel.h"
#include "game/panels/tip_panel.h"
#include "game/ui/scene_transition_panel.h"
#include "map_fixture.h"

namespace {

using ServerBase::Config::Conf;
using Strings = std::vector<std::string>;

struct MainMenuTest : ::testing::Test {
    game_testing::MapFixture m;

    // The menu once more, with `before` changing the store first (as another visit or a
    // later launch would find it).
    void visitMenu(const std::function<void()>& before = {}) {
        // Has to run before the load, because the menu takes its values while it starts.
        if (before) before();
        m.world->loadSceneNow("MainMenu");
        m.frames(2);
    }
    // False for a node that does not exist as well as for one hidden by itself or by a parent.
    bool visible(const std::string& path) const {
        engine::Node* n = m.find("Canvas/MainPanel/" + path);
        return n && n->activeInHierarchy();
    }
    // Reads the fixture's manual clock, not the machine's, so a test can place time stamps exactly
    // and step over a cool-down.
    engine::DateTime now() const { return m.clock.nowLocal(); }
    // Gives back what tap() reported, not whether the action ran. With the 10 frames inside tap(),
    // half a second has passed when the caller looks.
    bool press(const std::string& path) {
        engine::Node* n = m.find("Canvas/MainPanel/" + path);
        if (!n) return false;
        bool on = m.tap(*n);
        m.frames(20);  // the press effect runs the action after its squash
        return on;
    }
    // The log keeps growing, so a test that wants the errors of one action clears `captured`
    // first.
    Strings errors() const {
        Strings out;
        for (const auto& line : m.captured.lines()) {
            if (line.level == engine::LogLevel::Error) out.push_back(line.text);
        }
        return out;
    }
    Strings analytics() const { return m.bridge.textsOf("setAnalytics"); }
};

TEST_F(MainMenuTest, PlayWithoutEnergyOpensTheEnergyTipAndLoadsNothing) {
    m.start();
    visitMenu([&] {
        m.store->setInt("Energy", 0);
        // Stamped with the present moment so that no elapsed time can count towards a refill; the
        // assertion below confirms that energy is still 0.
        m.store->setText("LastEnergyTime", now().toText());
    });
    ASSERT_EQ(PlayerSystem::Energy, 0);
    // Drops what start-up and the load recorded, so the analytics check at the end covers the
    // press alone.
    m.bridge.clear();

    ASSERT_TRUE(press("PlayButton"));

    engine::Node* tip = m.find("Canvas/TipPanel");
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->activeInHierarchy());
    EXPECT_EQ(tip->get<TipPanel>()->tipType, Define::TipType::LackEnergy);
    EXPECT_EQ(SceneTransitionPanel::Instance->state(), SceneTransitionPanel::State::Idle);
    // Two more seconds, in which a scene change started late would still show.
    m.frames(120);
    EXPECT_EQ(m.world->sceneName(), "MainMenu");
    EXPECT_TRUE(analytics().empty());
}

TEST_F(MainMenuTest, EnergyCounterFollowsEveryChange) {
    m.start();
    auto* text = m.find("Canvas/MainPanel/EnergyButton/Text")->get<engine::ui::Text>();
    m.frames(15);  // the first tick refills a fresh save to the maximum
    const std::string maximum = GlobalParams::Text(GlobalParamId::MaxEnergy);
    EXPECT_EQ(text->text(), maximum + "/" + maximum);

    // Setting the field and announcing it are separate steps: the test does both, then gives the
    // counter 15 frames to follow.
    PlayerSystem::Energy = 2;
    PlayerSystem::OnRefreshEnergy(3, 2);
    m.frames(15);
    EXPECT_EQ(text->text(), "2/" + maximum);
}

TEST_F(MainMenuTest, SignInDotShowsWhileTodaysRewardWaits) {
    m.start();
    EXPECT_TRUE(visible("SignButton/RedDot"));  // never signed in

    PlayerSystem::SetLastSignTime(now());
    PlayerSystem::OnRefreshSign();
    EXPECT_FALSE(visible("SignButton/RedDot"));

    // A full day before the clock's start at 09:00 on 1 June is 09:00 on 31 May, so the last
    // sign-in is no longer today's.
    visitMenu([&] { PlayerSystem::SetLastSignTime(now().addHours(-24)); });
    EXPECT_TRUE(visible("SignButton/RedDot"));
}

TEST_F(MainMenuTest, DialDotIsHiddenUntilTheFreeSpinIsBack) {
    m.start();
    const int wait = GlobalParams::Int(GlobalParamId::FreeDialWaitSeconds);
    EXPECT_TRUE(visible("DialButton/RedDot"));  // never spun

    // Just spun for free, with the menu open.
    PlayerSystem::LastFreeDialTime = now();
    // The menu is already open, so the new time is announced; the later visit sets it before the
    // load instead.
    PlayerSystem::OnRefreshFreeDialTime();
    m.frames(1);
    EXPECT_FALSE(visible("DialButton/RedDot"));
    // Both sides of the limit are tried: one second short of the wait the dot stays hidden, and
    // the next second brings it back.
    m.clock.advanceSeconds(wait - 1);
    m.frames(1);
    EXPECT_FALSE(visible("DialButton/RedDot"));
    m.clock.advanceSeconds(1);
    m.frames(1);
    EXPECT_TRUE(visible("DialButton/RedDot"));

    // A later visit inside the cool-down starts hidden.
    visitMenu([&] { PlayerSystem::SetLastFreeDialTime(now().addSeconds(-(wait / 2))); });
    EXPECT_FALSE(visible("DialButton/RedDot"));
}

// The dot is drawn by chance on a visit, so the test counts how often it appears over many visits
// and compares the count with a range.
TEST_F(MainMenuTest, StoreDotDependsOnAnAffordablePencilAndParameter19) {
    struct Case {
        const char* name;
        int coins;
        const char* chance;
        bool ownAllPriced;
        int visits;
        // Inclusive limits on the visits that showed the dot; where both are equal, chance must
        // play no part.
        int minShown, maxShown;
    };
    // The ranges fit a chance of the parameter plus one in 100: 99 gives all 100 visits, 49 about
    // 50 and 0 about 1.
    const Case cases[] = {
        {"no coins", 0, "99", false, 20, 0, 0},
        {"every priced pencil owned", 100000, "99", true, 20, 0, 0},
        {"affordable, chance 99", 100000, "99", false, 100, 100, 100},
        {"affordable, chance 49", 100000, "49", false, 100, 30, 70},  // about half the visits
        {"affordable, chance 0", 100000, "0", false, 100, 0, 5},      // about 1 visit in 100
    };
    m.start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Conf::Global[GlobalParamId::StoreRedDotChance].value = c.chance;
        // Ownership is written in each case, 0 as well as 1, so the case that owns every priced
        // pencil leaves nothing behind for the next.
        for (const auto& [id, item] : Conf::Item) {
            if (item.itemType == Define::ItemType::Pencil && item.itemPrice > 0)
                PlayerSystem::SetItem(id, c.ownAllPriced ? 1 : 0);
        }
        int shown = 0;
        for (int visit = 0; visit < c.visits; ++visit) {
            m.store->setInt("Coin", c.coins);
            m.world->loadSceneNow("MainMenu");
            m.frames(1);
            if (visible("StoreButton/RedDot")) ++shown;
        }
        EXPECT_GE(shown, c.minShown);
        EXPECT_LE(shown, c.maxShown);
    }
}

TEST_F(MainMenuTest, OneLogoAndTheCaptionsOfTheLanguage) {
    struct Case {
        Define::Language language;
        int maxLevel;
        // Id of the caption's record in Conf::Language: 10001 at level 1, 10002 at level 4.
        int playRecord;
    };
    const Case cases[] = {
        {Define::Language::Chinese, 1, 10001},
        {Define::Language::English, 1, 10001},
        {Define::Language::Chinese, 4, 10002},
        {Define::Language::English, 4, 10002},
    };
    m.start();
    for (const Case& c : cases) {
        bool english = c.language == Define::Language::English;
        SCOPED_TRACE(std::string(english ? "en" : "zh") + " at level " +
                     std::to_string(c.maxLevel));
        GameHost::SetLanguageOverride(c.language);
        visitMenu([&] { PlayerSystem::SetMaxLevel(c.maxLevel); });
        EXPECT_EQ(visible("EnglishLogo"), english);
        EXPECT_EQ(visible("ChineseLogo"), !english);
        const auto& record = Conf::Language.at(c.playRecord);
        const std::string& caption = english ? record.English : record.Chinese;
        // Caption and outline are separate texts, so both must change together or the outline
        // would spell another word.
        for (const char* path : {"PlayButton/Text", "PlayButton/TextOutline"}) {
            auto* text = m.find(std::string("Canvas/MainPanel/") + path)->get<engine::ui::Text>();
            EXPECT_EQ(text->text(), caption) << path;
            EXPECT_EQ(text->fontSize(), english ? 59 : 56) << path;
        }
        // Watches half a second of frames, since a moment with both logos would be missed by a
        // single look after the load.
        for (int frame = 0; frame < 30; ++frame) {
            m.frames(1);
            ASSERT_FALSE(visible("EnglishLogo") && visible("ChineseLogo"));
        }
    }
}

TEST_F(MainMenuTest, EntriesOpenTheirPanelsByName) {
    m.start();
    m.frames(15);
    struct Case {
        const char* button;
        const char* panel;
        Strings events;
    };
    const Case cases[] = {
        {"StoreButton", "StorePanel", {"n_event_shop"}},
        {"SetupButton", "SetupPanel", {"n_event_set"}},
        {"SignButton", "SignPanel", {"n_event_sign"}},
        {"DialButton", "DialPanel", {"n_spin_pen", "n_event_spin"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Emptied for each button, so the errors and events compared below come from this press
        // alone.
        m.captured.clear();
        m.bridge.clear();
        ASSERT_TRUE(press(c.button));
        EXPECT_EQ(errors(), Strings{});
        engine::Node* panel = m.find(std::string("Canvas/") + c.panel);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->activeInHierarchy());
        // Closed by hand so that the panel does not stay over the menu for the next press.
        panel->setActive(false);
        EXPECT_EQ(analytics(), c.events);
        EXPECT_EQ(m.world->sceneName(), "MainMenu");
        m.frames(130);  // the button's cool-down
    }
    m.captured.clear();
    ASSERT_TRUE(press("EnergyButton"));
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(m.find("Canvas/TipPanel")->get<TipPanel>()->tipType, Define::TipType::LackEnergy);
}

TEST_F(MainMenuTest, PlayAndMapButtonsLeaveTheMenu) {
    struct Case {
        const char* button;
        int maxLevel;  // 0: the last level of the table
        // nullptr stands for the number of the last level, which is known only at run time.
        const char* scene;
        Strings events;
    };
    const Case cases[] = {
        {"PlayButton", 2, "2", {"n_event_start"}},
        {"LevelButton", 2, "LevelMenu", {"n_event_map_normal"}},
        // At the last level that level is played again, without the start event.
        {"PlayButton", 0, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button + std::string(" at ") + std::to_string(c.maxLevel));
        m.start();
        // The count serves as the last level's id, which holds while ids run from 1 without gaps.
        const int last = static_cast<int>(Conf::Level.size());
        const int maxLevel = c.maxLevel > 0 ? c.maxLevel : last;
        visitMenu([&] { PlayerSystem::SetMaxLevel(maxLevel); });
        m.bridge.clear();
        ASSERT_TRUE(press(c.button));
        EXPECT_EQ(analytics(), c.events);
        EXPECT_NE(SceneTransitionPanel::Instance->state(), SceneTransitionPanel::State::Idle);
        // The scene is looked at only after the curtain's time and half a second more, when the
        // transition has done its work.
        m.seconds(SceneTransitionPanel::CurtainSeconds + 0.5);
        EXPECT_EQ(m.world->sceneName(), c.scene ? std::string(c.scene) : std::to_string(last));
        // The next case starts a new world, so this one is taken down first.
        m.stop();
    }
}

TEST_F(MainMenuTest, PlayButtonPulsesBetweenItsSizeAndFivePercentMore) {
    m.start();
    engine::Node* button = m.find("Canvas/MainPanel/PlayButton");
    // Both start outside the expected range of 1 to 1.05, so the first frame replaces them.
    float smallest = 2, largest = 0;
    float before = PlayerSystem::PlayButtonTime;
    for (int frame = 0; frame < 240; ++frame) {
        m.frames(1);
        smallest = std::min(smallest, button->localScale().x);
        largest = std::max(largest, button->localScale().x);
    }
    // 240 frames at 60 per second are 4 seconds.
    EXPECT_NEAR(PlayerSystem::PlayButtonTime - before, 4.0f, 0.05f);
    EXPECT_GE(smallest, 1.0f);
    // The scale is sampled once a frame and may miss the exact low point, hence the small margin
    // above 1.
    EXPECT_LT(smallest, 1.005f);
    EXPECT_NEAR(largest, 1.05f, 0.001f);
}

}  // namespace
