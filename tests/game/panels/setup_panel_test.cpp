// The settings dialog as the main menu opens it: two switches that act at once on the
// music and the sounds and are stored.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_player.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"
#include "game/config/conf.h"
#include "game/config/define.h"
#include "game/core/game_host.h"
#include "game/core/player_system.h"
#include "game/panels/setup_panel.h"
#include "game/services/audio_clips.h"
#include "game/services/audio_manager.h"
#include "game/ui/button_effect.h"
#include "game/ui/ui_manager.h"
#include "map_fixture.h"

namespace {

using ServerBase::Config::Conf;

// Each test gets a launch of its own, since googletest builds a new fixture for every TEST_F. The
// presses go through the real pointer path, while the results are read from three places that have
// to agree: the switches in PlayerSystem, the stored values in m.store and the knobs of the panel.
struct SetupPanelTest : ::testing::Test {
    game_testing::MapFixture m;

    void SetUp() override {
        m.start();
        m.frames(70);  // the menu's music has faded in
        // Drops what the launch itself sent, so that a test reads only the messages it caused.
        m.bridge.clear();
    }
    // Opened through the menu's own entry, as a player does.
    SetupPanel& openSettings() {
        engine::Node* entry = m.find("Canvas/MainPanel/SetupButton");
        EXPECT_NE(entry, nullptr);
        // An ASSERT cannot be used in a function that returns a value, so the failed lookup is
        // only recorded by the EXPECT and the tap needs this guard of its own.
        if (entry) {
            m.tap(*entry);
            m.frames(20);
        }
        engine::Node* n = m.find("Canvas/SetupPanel");
        EXPECT_NE(n, nullptr);
        return *n->get<SetupPanel>();
    }
    // A closed dialog counts as not open whether its node is gone or merely inactive, so both are
    // checked.
    bool open() const {
        engine::Node* n = m.find("Canvas/SetupPanel");
        return n && n->activeInHierarchy();
    }
    // A short press: counted before a click sound could have played through.
    void press(const std::string& path) {
        // The ASSERTs here leave only this helper, not the calling test; that is also why it
        // returns void.
        engine::Node* n = m.find("Canvas/SetupPanel/" + path);
        ASSERT_NE(n, nullptr);
        // The layout is brought up to date first, because the press is aimed at the rectangle read
        // from it.
        m.canvases.refreshLayout();
        auto rect = m.canvases.screenRectOf(*n);
        ASSERT_TRUE(rect);
        // The centre of the button: a rectangle at x 100 with width 80 is pressed at x 140.
        engine::Vec2 middle{rect->x + rect->width / 2, rect->y + rect->height / 2};
        using engine::input::PointerAction;
        m.pointer({{0.01, PointerAction::Down, middle}, {0.03, PointerAction::Up, middle}});
        // Three frames are enough for the press to act and few enough for buttonSounds() to still
        // find the click it started; quiet() waits ten times as long.
        m.frames(3);
    }
    // A playing click is a child node of the audio manager named after its clip. The comparison
    // adds 0 or 1 for each child, and one already marked as destroyed no longer counts even while
    // it is still in the list.
    size_t buttonSounds() const {
        size_t n = 0;
        for (engine::Node* child : AudioManager::Instance->node().children()) {
            n += child->name() == AudioClips::Button && !child->isDestroyed();
        }
        return n;
    }
    // Waits until every click sound has played through.
    void quiet() { m.frames(30); }
    AudioManager& audio() const { return *AudioManager::Instance; }
};

TEST_F(SetupPanelTest, MusicOffAndOnAgainCarriesOnTheSameTrack) {
    SetupPanel& panel = openSettings();
    ASSERT_TRUE(open());
    ASSERT_TRUE(audio().MusicPlaying());
    // The pointer is kept to tell a resumed track from a new one: a restart with another player
    // would fail the comparisons below, even if it played the same clip.
    engine::audio::AudioPlayer* track = audio().MusicPlayer();
    EXPECT_FLOAT_EQ(panel.music->localPosition().x, SetupPanel::kKnobOnX);
    EXPECT_EQ(panel.musicImage->sprite().sprite, "On");

    press("Music/MusicButton");
    EXPECT_TRUE(PlayerSystem::IsMusicOff);
    // The store holds the switch as "off", so 1 means silent and 0 means playing.
    EXPECT_EQ(m.store->getInt("MusicOff"), 1);
    EXPECT_EQ(panel.music->localPosition(), (engine::Vec3{SetupPanel::kKnobOffX, 0, 0}));
    EXPECT_EQ(panel.musicImage->sprite().atlas, "Setup");
    EXPECT_EQ(panel.musicImage->sprite().sprite, "Off");
    m.frames(70);  // faded out and paused
    ASSERT_EQ(audio().MusicPlayer(), track);
    EXPECT_TRUE(track->isPaused());
    // Taken while the track is paused, so the position read after switching on must lie beyond it.
    // A track started again from the beginning would have to catch up first.
    double pausedAt = track->playbackPosition();

    press("Music/MusicButton");
    EXPECT_FALSE(PlayerSystem::IsMusicOff);
    EXPECT_EQ(m.store->getInt("MusicOff"), 0);
    EXPECT_EQ(panel.music->localPosition(), (engine::Vec3{SetupPanel::kKnobOnX, 0, 0}));
    EXPECT_EQ(panel.musicImage->sprite().sprite, "On");
    EXPECT_TRUE(audio().MusicPlaying());
    m.frames(30);
    EXPECT_EQ(audio().MusicPlayer(), track);  // resumed, not started again
    EXPECT_GT(track->playbackPosition(), pausedAt);
    EXPECT_EQ(audio().GetBGMName(), AudioClips::Main);
}

// The second press follows only three frames after the first. It would be lost if the button
// locked itself for a while, which is why interactable() and the unchanged scale are checked in
// between.
TEST_F(SetupPanelTest, TheMusicSwitchAnswersAtOnceAndTakesTheNextPressStraightAway) {
    SetupPanel& panel = openSettings();
    press("Music/MusicButton");
    EXPECT_TRUE(PlayerSystem::IsMusicOff);
    EXPECT_TRUE(panel.musicButton->interactable());
    EXPECT_EQ(panel.musicButton->node().localScale(), (engine::Vec3{1, 1, 1}));  // no squash
    press("Music/MusicButton");
    EXPECT_FALSE(PlayerSystem::IsMusicOff);
}

// Turning sounds on is confirmed by ear; the sound switch has no click of its own, and the
// music switch's click obeys the sound switch.
TEST_F(SetupPanelTest, ClickSoundsFollowTheSoundSwitch) {
    SetupPanel& panel = openSettings();
    // The tap on the menu's entry may have made a click of its own; it must be over before the
    // first count.
    quiet();
    struct Step {
        const char* press;
        bool soundOffAfter;
        size_t clicks;
    };
    // The order matters, as each step starts from what the one before left. The music button is
    // pressed twice, so it also goes off and on again, but only the sound switch decides the
    // number of clicks.
    const Step steps[] = {
        {"Sound/SoundButton", true, 0},   // off: silent
        {"Music/MusicButton", true, 0},   // its click is switched off too
        {"Sound/SoundButton", false, 1},  // on: one confirmation
        {"Music/MusicButton", false, 1},  // its own click again
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.press);
        press(s.press);
        EXPECT_EQ(PlayerSystem::IsSoundOff, s.soundOffAfter);
        EXPECT_EQ(m.store->getInt("SoundEffectOff"), s.soundOffAfter ? 1 : 0);
        // Counted right after the short press, while a click is still sounding.
        EXPECT_EQ(buttonSounds(), s.clicks);
        if (std::string(s.press) == "Sound/SoundButton") {
            EXPECT_FLOAT_EQ(panel.sound->localPosition().x,
                            s.soundOffAfter ? SetupPanel::kKnobOffX : SetupPanel::kKnobOnX);
            EXPECT_EQ(panel.soundImage->sprite().sprite, s.soundOffAfter ? "Off" : "On");
        }
        // Lets this step's click end. Otherwise the click of the third step could still be counted
        // in the fourth and give 2 instead of 1.
        quiet();
    }
}

TEST_F(SetupPanelTest, ShowingWritesTheSwitchesInPlayToTheStore) {
    struct Case {
        bool musicOff, soundOff;
    };
    for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message()
                     << "music off " << c.musicOff << ", sound off " << c.soundOff);
        // Closed first, so that the ShowPanel below is a real opening in every case and not a call
        // on a dialog already open.
        UIManager::ClosePanel<SetupPanel>();
        PlayerSystem::IsMusicOff = c.musicOff;
        PlayerSystem::IsSoundOff = c.soundOff;
        // The store says the opposite (another run, a lost write).
        m.store->setInt("MusicOff", c.musicOff ? 0 : 1);
        // Because the store starts out opposite, a matching value afterwards can only come from
        // showing the panel. With the sound off, for instance, the store holds 0 here and must
        // hold 1 after the show.
        m.store->setInt("SoundEffectOff", c.soundOff ? 0 : 1);
        // Cleared just before the show, so that the check at the end of the case finds the single
        // event of this opening.
        m.bridge.clear();
        UIManager::ShowPanel<SetupPanel>();
        m.frames(1);
        SetupPanel& panel = *m.find("Canvas/SetupPanel")->get<SetupPanel>();
        EXPECT_EQ(PlayerSystem::GetMusicOff(), c.musicOff);
        EXPECT_EQ(PlayerSystem::GetSoundEffectOff(), c.soundOff);
        EXPECT_FLOAT_EQ(panel.music->localPosition().x,
                        c.musicOff ? SetupPanel::kKnobOffX : SetupPanel::kKnobOnX);
        EXPECT_FLOAT_EQ(panel.sound->localPosition().x,
                        c.soundOff ? SetupPanel::kKnobOffX : SetupPanel::kKnobOnX);
        EXPECT_EQ(panel.musicImage->sprite().sprite, c.musicOff ? "Off" : "On");
        EXPECT_EQ(panel.soundImage->sprite().sprite, c.soundOff ? "Off" : "On");
        EXPECT_EQ(m.bridge.textsOf("setAnalytics"), (std::vector<std::string>{"n_event_set"}));
    }
}

TEST_F(SetupPanelTest, CloseAndBackHideTheDialogAndLeaveTheMenu) {
    openSettings();
    ASSERT_TRUE(open());
    ASSERT_TRUE(m.tap(*m.find("Canvas/SetupPanel/CloseButton")));
    m.frames(20);
    EXPECT_FALSE(open());
    EXPECT_EQ(m.world->sceneName(), "MainMenu");
    // The button has closed the dialog, so it is opened once more to give the back key something
    // to close.
    UIManager::ShowPanel<SetupPanel>();
    m.frames(1);
    // True means that the key was used up by the dialog; the scene check below shows that it did
    // not also leave the menu.
    EXPECT_TRUE(UIManager::HandleBack());
    EXPECT_FALSE(open());
    EXPECT_EQ(m.world->sceneName(), "MainMenu");
}

TEST_F(SetupPanelTest, TextsFollowTheLanguageWithTheirSizes) {
    struct Expect {
        const char* path;
        int record, english, chinese;
    };
    // A path below the panel, the key of its record in Conf::Language and the font size for each
    // language. The title and its outline share record 10005, since an outline with another text
    // or size would no longer fit behind the title.
    const Expect expected[] = {
        {"Title", 10005, 32, 48},
        {"TitleOutline", 10005, 32, 48},
        {"Music/Text", 10006, 30, 40},
        {"Sound/Text", 10007, 30, 40},
    };
    openSettings();
    // The dialog stays open through both languages, so the refresh has to rewrite texts that are
    // already on screen.
    for (Define::Language language : {Define::Language::English, Define::Language::Chinese}) {
        bool english = language == Define::Language::English;
        SCOPED_TRACE(english ? "English" : "Chinese");
        PlayerSystem::Language = language;
        PlayerSystem::OnRefreshLanguage();
        for (const Expect& e : expected) {
            SCOPED_TRACE(e.path);
            auto* text =
                m.find(std::string("Canvas/SetupPanel/") + e.path)->get<engine::ui::Text>();
            const auto& record = Conf::Language.at(e.record);
            EXPECT_EQ(text->text(), english ? record.English : record.Chinese);
            EXPECT_EQ(text->fontSize(), english ? e.english : e.chinese);
        }
    }
    // Chinese was the last language of the loop, so that is the text the title must still show
    // once no language is set.
    PlayerSystem::Language = Define::Language::None;
    PlayerSystem::OnRefreshLanguage();
    EXPECT_EQ(m.find("Canvas/SetupPanel/Title")->get<engine::ui::Text>()->text(),
              Conf::Language.at(10005).Chinese);
}

}  // namespace

namespace {

// Every shot launches a MapFixture of its own instead of sharing one, because the language is
// chosen at the launch. Text sizes are checked before the picture is written.
TEST(SetupPanelPictures, BothLanguagesWithTheirTextsInsideTheirBoxes) {
    struct Shot {
        const char* name;
        Define::Language language;
        bool musicOff, soundOff;
    };
    // The last shot turns only the sound off, so one picture shows the two switches in different
    // positions.
    const Shot shots[] = {
        {"setup-en", Define::Language::English, false, false},
        {"setup-zh", Define::Language::Chinese, false, false},
        {"setup-off-en", Define::Language::English, true, true},
        {"setup-off-zh", Define::Language::Chinese, false, true},
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.name);
        game_testing::MapFixture m;
        // The override is shared by the whole program. It is set before start(), which needs it,
        // and taken back right after, so that it does not reach the next shot or another test.
        GameHost::SetLanguageOverride(s.language);
        m.start();
        GameHost::SetLanguageOverride(std::nullopt);
        PlayerSystem::IsMusicOff = s.musicOff;
        // Set after the launch and before the panel is shown, since the panel takes its switches
        // from here when it opens.
        PlayerSystem::IsSoundOff = s.soundOff;
        m.frames(15);
        UIManager::ShowPanel<SetupPanel>();
        // Gives the opening time to finish, so that the measuring and the picture see the dialog
        // at rest.
        m.frames(40);
        engine::Node* panel = m.find("Canvas/SetupPanel");
        ASSERT_NE(panel, nullptr);
        for (const char* path : {"Title", "TitleOutline", "Music/Text", "Sound/Text"}) {
            engine::Node* n = panel->find(path);
            auto needed = n->get<engine::ui::Text>()->preferredSize(
                n->get<engine::ui::RectLayout>()->size().x);
            // Leaves only the loop over the texts: without fonts none of them can be measured, but
            // the picture and the resource check still follow.
            if (!needed) break;  // no fonts to measure with
            engine::Vec2 box = n->get<engine::ui::RectLayout>()->size();
            // Half a unit is allowed for rounding: in a box 200 wide a text of 200.5 passes and
            // one of 200.6 fails.
            EXPECT_LE(needed->x, box.x + 0.5f) << path;
            EXPECT_LE(needed->y, box.y + 0.5f) << path;
        }
        m.screenshot(s.name);
        // Checked last, so that it covers the launch, the opening and the drawing of the picture.
        EXPECT_EQ(m.resources.missingCount(), 0u);
    }
}

}  // namespace
