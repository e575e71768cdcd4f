/*
 * Drives the tip dialogs over the map and inside a level, and checks what they show, charge, grant
 * and leave behind when closed. A TipRun opens the map, records player events in a journal and
 * puts a recording coins panel in the registry; a test then shows a dialog, confirms or closes it,
 * steps some frames and compares the journal, the bridge's messages and PlayerSystem. PlayerSystem
 * and UIManager::Current are global state shared by dialogs and tests, so starting balances go in
 * through the callback given to TipRun. After a scene change, Listen() has to run again before the
 * journal or the coins panel is used.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/config/conf.h"
#include "game/config/define.h"
#include "game/core/game_host.h"
#include "game/core/player_system.h"
#include "game/level/game_manager.h"
#include "game/panels/tip1_panel.h"
#include "game/panels/tip_panel.h"
#include "game/services/global.h"
#include "game/ui/button_effect.h"
#include "game/ui/scene_transition_panel.h"
#include "game/ui/ui_manager.h"
#include "map_fixture.h"

namespace {

using Define::Language;
using Define::TipType;
using ServerBase::Config::Conf;
using Strings = std::vector<std::string>;

// Global parameters as shipped: a hint costs 30, a coins video gives 50, energy tops
// out at 5 and a video gives 3.
constexpr int kPrice = 30;
// The expectations below use this constant in some places and plain numbers in others, such as the
// {1, 50} payment and the coin texts 29 and 79, so a changed parameter has to be followed in both
// forms.
constexpr int kVideoCoins = 50;
constexpr int kVideoEnergy = 3;

// Stands in for the coins reward panel, which another screen owns: it pays what it is
// told, as that panel does, and remembers what it was told.
class CoinsPanelStandIn : public UIPanelBehaviour {
  public:
    // One entry for each OnShow with its arguments in order, so tests can check how often the
    // panel was opened as well as with what.
    std::vector<std::vector<int>> shows;

  protected:
    // The arguments must hold ints, since std::any_cast throws on another type. Only the form (1,
    // amount) pays; other arguments are recorded and leave the balance alone.
    void OnShow(const PanelArgs& args) override {
        std::vector<int> values;
        for (const auto& a : args) values.push_back(std::any_cast<int>(a));
        shows.push_back(values);
        if (values.size() == 2 && values[0] == 1) {
            // Coins is raised first, so the old balance for the refresh has to be worked back: 10
            // coins and (1, 50) give 60, announced as 60 - 50 = 10 to 60.
            PlayerSystem::Coins += values[1];
            PlayerSystem::SetCoins(PlayerSystem::Coins);
            PlayerSystem::OnRefreshCoin(static_cast<float>(PlayerSystem::Coins - values[1]),
                                        static_cast<float>(PlayerSystem::Coins));
        }
    }
};

// These names go into failure traces and into the screenshot file names, so changing one also
// renames its pictures.
std::string Kind(TipType kind) {
    switch (kind) {
        case TipType::None:
            return "none";
        case TipType::SpendCoins:
            return "spend-coins";
        case TipType::StarNotEnough:
            return "star-not-enough";
        case TipType::FreeHintTimes:
            return "free-hint";
        case TipType::WatchVideo:
            return "watch-video";
        case TipType::ComingSoon:
            return "coming-soon";
        case TipType::DoubleInk:
            return "double-ink";
        case TipType::UnlockSection:
            return "unlock-section";
        case TipType::LackCoins:
            return "lack-coins";
        case TipType::LackEnergy:
            return "lack-energy";
    }
    // Reached only by a value outside the cases above. With no default label, a compiler that
    // warns about unhandled enumerators can point here when a kind is added.
    return "?";
}

// Fills in the placeholder wherever it occurs. The search resumes where the value was just
// written, so the value must not contain "{0}" itself or the loop would not end. Text without a
// placeholder comes back unchanged, which is why most look cases can leave their value empty.
std::string Replace(std::string text, const std::string& value) {
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at))
        text.replace(at, 3, value);
    return text;
}

// The map with the dialogs over it, a recording of the events they raise and the coins
// panel's stand-in in the registry.
struct TipRun {
    game_testing::MapFixture m;
    // Events as short texts in the order they were raised, for example "coins 30->0". Tests
    // compare the whole list, so an extra, missing or reordered event fails.
    Strings journal;
    // Not owned: the component belongs to a node in the current scene, so after a scene change the
    // pointer must not be used until Listen() has set it again.
    CoinsPanelStandIn* coinsPanel = nullptr;

    explicit TipRun(Language language = Language::English,
                    const std::function<void()>& beforeMap = {}) {
        GameHost::SetLanguageOverride(language);
        m.open(beforeMap);
        m.seconds(1);  // uncovered
        Listen();
    }
    // The events and the language override outlive this object, and the handlers capture `this`.
    // Left registered, they would write into a destroyed journal during the next case. Being in
    // the destructor, this also runs when an ASSERT leaves the test early.
    ~TipRun() {
        Unlisten();
        GameHost::SetLanguageOverride(std::nullopt);
    }

    // Handlers are keyed by `this`, so only this run's entries go. The first call comes before
    // anything was added, so removing an absent key has to be harmless. An event added in Listen()
    // needs its counterpart here.
    void Unlisten() {
        PlayerSystem::EventRefreshCoin.Remove(this);
        PlayerSystem::EventSetHintButtonEnabled.Remove(this);
        PlayerSystem::EventShowHint.Remove(this);
        PlayerSystem::EventRefreshFreeHintTimes.Remove(this);
        PlayerSystem::EventRefreshDoubleInk.Remove(this);
        PlayerSystem::EventUnlockSection.Remove(this);
        PlayerSystem::EventRefreshEnergy.Remove(this);
    }
    // Again after a scene change: the stand-in lives in the scene's registry.
    void Listen() {
        // Removing first keeps a repeated call from registering a second set of handlers, and
        // clearing the journal drops what the scene change itself raised.
        Unlisten();
        journal.clear();
        PlayerSystem::EventRefreshCoin.Add(this, [this](float a, float b) {
            journal.push_back("coins " + Num(a) + "->" + Num(b));
        });
        PlayerSystem::EventSetHintButtonEnabled.Add(this, [this](bool on) {
            journal.push_back(on ? "hint button on" : "hint button off");
        });
        PlayerSystem::EventShowHint.Add(
            this, [this](bool on) { journal.push_back(on ? "show hint" : "hide hint"); });
        PlayerSystem::EventRefreshFreeHintTimes.Add(this,
                                                    [this] { journal.push_back("free hints"); });
        PlayerSystem::EventRefreshDoubleInk.Add(this, [this] { journal.push_back("double ink"); });
        PlayerSystem::EventUnlockSection.Add(
            this, [this](int s) { journal.push_back("unlock " + std::to_string(s)); });
        PlayerSystem::EventRefreshEnergy.Add(this, [this](float a, float b) {
            journal.push_back("energy " + Num(a) + "->" + Num(b));
        });
        // Placed under the current registry, where the dialogs live too, and left inactive like a
        // closed panel. UIManager::Current is dereferenced here, so a scene must be loaded.
        engine::Node* n = m.world->createNode("GetPanel");
        n->setParent(&UIManager::Current->node(), false);
        coinsPanel = n->add<CoinsPanelStandIn>();
        n->setActive(false);
    }
    // Drops the fraction by truncating toward zero, so the journal reads "10->60" and not
    // "10.000000->60.000000".
    static std::string Num(float v) { return std::to_string(static_cast<int>(v)); }

    // Only the two section kinds receive the section; for the others it is ignored, which lets the
    // tables pass 2 for every row. One frame runs before the dialog is returned, so a test that
    // needs the state straight after showing has to call ShowPanel itself.
    TipPanel& Show(TipType kind, int section = 0) {
        PanelArgs args{kind};
        if (kind == TipType::StarNotEnough || kind == TipType::UnlockSection)
            args.emplace_back(section);
        TipPanel* tip = UIManager::ShowPanel<TipPanel>(args);
        m.frames(1);
        return *tip;
    }
    // Dialogs are children of the scene's registry: the map's canvas, a level's controller.
    engine::Node* dialog(const char* name) const {
        // Null when no registry is current or it has no such child. open() reads both as closed.
        return UIManager::Current ? UIManager::Current->node().find(name) : nullptr;
    }
    // Dereferences without a check, so the dialog must have been shown in the current scene. It
    // can still be reached after closing, because closing only deactivates the node.
    TipPanel& tip() const { return *dialog("TipPanel")->get<TipPanel>(); }
    Tip1Panel* tip1() const {
        engine::Node* n = dialog("Tip1Panel");
        return n ? n->get<Tip1Panel>() : nullptr;
    }
    // Looks at the whole chain of parents, so a dialog under an inactive parent counts as closed.
    bool open(const char* name) const {
        engine::Node* n = dialog(name);
        return n && n->activeInHierarchy();
    }
    // The native side shows every advert to the end, or lets every one be skipped.
    void Adverts(bool watched) {
        // With a reply stored, a request is answered by the finished callback. With the entry
        // erased no completion comes, which is all a skipped advert looks like to the dialog. The
        // choice holds for later requests until it is changed, so make it before confirming.
        if (watched)
            m.bridge.replies["showRewardsVideoAd"] = {"OnShowRewardsVideoAdFinished"};
        else
            m.bridge.replies.erase("showRewardsVideoAd");
    }
    Strings requests() const { return m.bridge.textsOf("showRewardsVideoAd"); }
    Strings analytics() const { return m.bridge.textsOf("setAnalytics"); }
    // A few frames for the bridge's answer to arrive and for the panels to open, close or pay
    // because of it.
    void Settle() { m.frames(3); }
};

// Compared as plain text, so field order and spacing matter. gameLevel is expected to stay 0 even
// in the cases that set CurrentLevel to 6.
std::string Request(const std::string& name, int num) {
    return "{\"rewardName\":\"" + name + "\",\"rewardNum\":" + std::to_string(num) +
           ",\"userId\":\"\",\"mediaExtra\":\"\",\"gameLevel\":0}";
}

// --- what each kind shows ------------------------------------------------------------

struct LookCase {
    TipType kind;
    // Row ids in Conf::Language, resolved in the test to the language being run.
    int title, content, confirm;
    // Whether the video icon on the confirm button, the coins display and the energy display
    // should be active.
    bool video, coins, energy;
    std::string value;  // what "{0}" of the content becomes
};

// One run shows all nine kinds in turn without closing between them, so a row also checks that
// nothing of the row before remains: ComingSoon follows WatchVideo and has to hide its icon again.
TEST(TipPanelLook, EveryKindShowsItsTextsButtonsAndDisplaysInBothLanguages) {
    const LookCase cases[] = {
        {TipType::SpendCoins, 10023, 10026, 10014, false, true, false, ""},
        {TipType::StarNotEnough, 10023, 10027, 10025, true, false, false, ""},
        {TipType::FreeHintTimes, 10023, 10028, 10014, false, false, false, ""},
        {TipType::WatchVideo, 10023, 10029, 10014, true, false, false, ""},
        {TipType::ComingSoon, 10023, 10051, 10014, false, false, false, ""},
        {TipType::DoubleInk, 10057, 10058, 10014, true, false, false, ""},
        {TipType::UnlockSection, 10023, 10064, 10025, true, false, false, ""},
        {TipType::LackCoins, 10023, 10031, 10014, true, true, false, "50"},
        {TipType::LackEnergy, 10023, 10055, 10014, true, false, true, "3"},
    };
    for (Language language : {Language::Chinese, Language::English}) {
        bool english = language == Language::English;
        TipRun run(language, [] {
            PlayerSystem::Coins = 1234;
            PlayerSystem::Energy = 2;
        });
        for (const LookCase& c : cases) {
            SCOPED_TRACE(Kind(c.kind) + (english ? " en" : " zh"));
            // Set again for each row; otherwise the check below would pass on the false left by
            // the previous row.
            PlayerSystem::CanDrawLine = true;
            TipPanel& tip = run.Show(c.kind, 2);
            ASSERT_TRUE(run.open("TipPanel"));
            EXPECT_EQ(tip.tipType, c.kind);
            EXPECT_FALSE(PlayerSystem::CanDrawLine);

            // Expected texts come from the configuration, so rewording a translation does not
            // break the test. A missing id makes at() throw.
            auto word = [&](int id) {
                const auto& r = Conf::Language.at(id);
                return english ? r.English : r.Chinese;
            };
            EXPECT_EQ(tip.title->text(), word(c.title));
            EXPECT_EQ(tip.titleOutline->text(), word(c.title));
            EXPECT_EQ(tip.content->text(), Replace(word(c.content), c.value));
            EXPECT_EQ(tip.content->text().find("{0}"), std::string::npos);
            EXPECT_EQ(tip.confirmText->text(), word(c.confirm));
            EXPECT_EQ(tip.confirmTextOutline->text(), word(c.confirm));
            EXPECT_EQ(tip.title->fontSize(), english ? 36 : 48);
            EXPECT_EQ(tip.titleOutline->fontSize(), english ? 36 : 48);
            EXPECT_EQ(tip.content->fontSize(), english ? 28 : 38);
            EXPECT_EQ(tip.confirmText->fontSize(), english ? 38 : 48);
            EXPECT_EQ(tip.confirmTextOutline->fontSize(), english ? 38 : 48);

            EXPECT_EQ(tip.confirmVideo->activeSelf(), c.video);
            // The label moves 41 to the right when the icon is shown. The outline keeps an offset
            // of (-2, -2) from it, so it sits at (39, 9) with the icon and at (-2, 9) without.
            float x = c.video ? 41 : 0;
            EXPECT_EQ(tip.confirmText->node().localPosition(), (engine::Vec3{x, 11, 0}));
            EXPECT_EQ(tip.confirmTextOutline->node().localPosition(), (engine::Vec3{x - 2, 9, 0}));
            EXPECT_TRUE(tip.confirmButton->node().activeInHierarchy());
            EXPECT_TRUE(tip.closeButton->node().activeInHierarchy());
            EXPECT_EQ(tip.coinGo->activeSelf(), c.coins);
            EXPECT_EQ(tip.energyGo->activeSelf(), c.energy);
            // The numbers are compared only where their display is active; a hidden display may
            // keep any old text.
            if (c.coins) {
                EXPECT_EQ(tip.coin->text(), "1234");
            }
            if (c.energy) {
                EXPECT_EQ(tip.energy->text(), "2/5");
            }
        }
        run.m.frames(2);  // drawn: every sprite of the layout is there
        EXPECT_FALSE(run.m.captured.contains("missing resource"));
    }
}

TEST(TipPanelLook, TheMaskFadesInOverAQuarterSecond) {
    TipRun run;
    // Uses ShowPanel directly, because run.Show steps a frame and the alpha would already have
    // left its starting value of 1/255.
    TipPanel* tip = UIManager::ShowPanel<TipPanel>({TipType::ComingSoon});
    const float alpha0 = tip->mask->color().a;
    EXPECT_FLOAT_EQ(alpha0, 1.0f / 255.0f);
    // After 0.1 s the quarter-second fade is under way, so the alpha lies strictly between 1/255
    // and 180/255. The 0.2 s further on make 0.3 s in all, past the end.
    run.m.seconds(0.1);
    float middle = run.tip().mask->color().a;
    EXPECT_GT(middle, alpha0);
    EXPECT_LT(middle, 180.0f / 255.0f);
    run.m.seconds(0.2);
    EXPECT_FLOAT_EQ(run.tip().mask->color().a, 180.0f / 255.0f);
    EXPECT_EQ(run.tip().mask->color().r, 0.0f);
    // Shown again, it fades in again.
    UIManager::ClosePanel<TipPanel>();
    UIManager::ShowPanel<TipPanel>({TipType::ComingSoon});
    EXPECT_FLOAT_EQ(run.tip().mask->color().a, 1.0f / 255.0f);
}

TEST(TipPanelLook, WithoutALanguageNoTextIsTouchedAndDrawingIsStillBlocked) {
    TipRun run;
    // Shown first to leave known texts and a visible video icon behind, so that the later shows
    // have something they could wrongly change or fail to reset.
    run.Show(TipType::LackEnergy);
    PlayerSystem::Language = Language::None;
    run.Show(TipType::SpendCoins);
    EXPECT_EQ(run.tip().content->text(), Replace(Conf::Language.at(10055).English, "3"));
    EXPECT_FALSE(run.tip().confirmVideo->activeSelf());  // the icon follows the kind
    // An unknown kind changes nothing but the displays and the drawing flag.
    PlayerSystem::Language = Language::English;
    PlayerSystem::CanDrawLine = true;
    run.Show(TipType::None);
    EXPECT_FALSE(PlayerSystem::CanDrawLine);
    EXPECT_EQ(run.tip().content->text(), Replace(Conf::Language.at(10055).English, "3"));
    EXPECT_FALSE(run.tip().coinGo->activeSelf());
    // Confirming a dialog without a known kind has to be a no-op: it stays open and no advert is
    // requested.
    run.tip().OnConfirmClick();
    run.Settle();
    EXPECT_TRUE(run.open("TipPanel"));
    EXPECT_TRUE(run.requests().empty());
}

TEST(TipPanelLook, WatchVideoIsCountedWhenShown) {
    TipRun run;
    // Drops what was sent while the map opened, so the one entry left can only come from showing
    // the dialog.
    run.m.bridge.clear();
    run.Show(TipType::WatchVideo);
    EXPECT_EQ(run.analytics(), (Strings{"n_normal_hint"}));
}

TEST(TipPanelLook, TheCoinTextFollowsEveryCoinChangeInFull) {
    TipRun run(Language::English, [] { PlayerSystem::Coins = 20; });
    run.Show(TipType::SpendCoins);
    // The dialog is not shown again after this, so the new text has to come from the refresh
    // event. Six digits would also reveal a shortened form of the number.
    PlayerSystem::Coins = 123456;
    PlayerSystem::OnRefreshCoin(20, 123456);
    EXPECT_EQ(run.tip().coin->text(), "123456");
}

// --- what each answer pays, spends and grants ----------------------------------------

struct VideoCase {
    TipType kind;
    std::string request;
    Strings granted;    // events raised once the advert was watched
    Strings analytics;  // after the dialog was shown, in order
    bool closesWhenWatched;
};

// Each kind gets a fresh run for a skipped and for a watched advert, so the grants of one cannot
// hide a fault in the other. Skipped must change nothing; watched must raise exactly the listed
// events.
TEST(TipPanelAnswers, VideoKindsGrantOnlyAWatchedAdvertAndOnlyOnce) {
    // The number in a request is not always the grant: the energy request says 5, yet energy rises
    // by 3, from 4 to 7.
    const VideoCase cases[] = {
        {TipType::WatchVideo,
         Request("Hint", 1),
         {"hint button off", "show hint"},
         {"n_video_all", "n_video_normal_hint"},
         true},
        {TipType::DoubleInk,
         Request("DoubleInk", 1),
         {"double ink"},
         {"n_video_all", "n_hard_time", "n_normal_water", "n_video_normal_water"},
         true},
        {TipType::UnlockSection,
         Request("UnlockSection", 1),
         {"unlock 2"},
         {"n_video_all", "n_video_star_level"},
         true},
        {TipType::LackEnergy,
         Request("Energy", 5),
         {"energy 4->7"},  // above the maximum of 5: a video may go past it
         {"n_video_all"},
         true},
        {TipType::LackCoins,
         Request("Coin", kVideoCoins),
         {"coins 10->60"},  // paid by the coins panel, opened with (1, 50)
         {"n_video_all"},
         true},
        {TipType::StarNotEnough,
         Request("UnlockSection", 1),
         {},
         {"n_video_all", "n_video_star_level"},
         false},  // the curtain closes over it instead
    };
    for (const VideoCase& c : cases) {
        for (bool watched : {false, true}) {
            SCOPED_TRACE(Kind(c.kind) + (watched ? " watched" : " skipped"));
            TipRun run(Language::English, [] {
                PlayerSystem::Coins = 10;
                PlayerSystem::Energy = 4;
                PlayerSystem::CurrentLevel = 6;
                PlayerSystem::MaxLevel = 6;
            });
            run.Adverts(watched);
            TipPanel& tip = run.Show(c.kind, 2);
            // Cleared after showing, since showing can send analytics of its own; what is compared
            // below belongs to the answer alone.
            run.m.bridge.clear();
            tip.OnConfirmClick();
            run.Settle();
            EXPECT_EQ(run.requests(), (Strings{c.request}));
            if (!watched) {
                // Nothing granted, the question still open, the level still held.
                EXPECT_TRUE(run.journal.empty());
                EXPECT_TRUE(run.open("TipPanel"));
                EXPECT_FALSE(PlayerSystem::CanDrawLine);
                EXPECT_EQ(PlayerSystem::Coins, 10);
                EXPECT_EQ(PlayerSystem::Energy, 4);
                EXPECT_FALSE(PlayerSystem::GetSectionUnlock(2));
                EXPECT_FALSE(PlayerSystem::IsDoubleInk);
                EXPECT_EQ(PlayerSystem::CurrentLevel, 6);
                EXPECT_TRUE(run.coinsPanel->shows.empty());
                EXPECT_EQ(SceneTransitionPanel::GetInstance()->state(),
                          SceneTransitionPanel::State::Idle);
                continue;
            }
            EXPECT_EQ(run.journal, c.granted);
            Strings sent = run.analytics();
            EXPECT_EQ(sent, c.analytics);
            EXPECT_EQ(run.open("TipPanel"), !c.closesWhenWatched);
            if (c.closesWhenWatched) {
                EXPECT_TRUE(PlayerSystem::CanDrawLine);
            }

            // A second completion, by the native side or any other way, pays nothing.
            Strings before = run.journal;
            // The repeat is tried by both routes, once through the bridge and once by calling the
            // dialog's handler directly, because a guard on one route alone would still let the
            // other pay twice.
            run.m.bridge.answer("OnShowRewardsVideoAdFinished");
            run.tip().OnWatchVideoFinished();
            run.Settle();
            EXPECT_EQ(run.journal, before);
            EXPECT_EQ(run.analytics(), sent);

            // Checked after the repeated completions, so a second grant would show here as well:
            // energy would read 10 instead of 7, coins 110 instead of 60.
            switch (c.kind) {
                case TipType::WatchVideo:
                    // A hint earned by video leaves this flag false, while a hint paid with coins
                    // sets it, as the payment cases below expect.
                    EXPECT_FALSE(PlayerSystem::IsWatchVedio);
                    break;
                case TipType::DoubleInk:
                    EXPECT_TRUE(PlayerSystem::IsDoubleInk);
                    break;
                case TipType::UnlockSection:
                    EXPECT_TRUE(PlayerSystem::GetSectionUnlock(2));
                    break;
                case TipType::LackEnergy:
                    EXPECT_EQ(PlayerSystem::Energy, 7);
                    EXPECT_EQ(PlayerSystem::GetEnergy(), 7);
                    break;
                case TipType::LackCoins:
                    EXPECT_EQ(run.coinsPanel->shows, (std::vector<std::vector<int>>{{1, 50}}));
                    EXPECT_EQ(PlayerSystem::Coins, 60);
                    break;
                case TipType::StarNotEnough:
                    EXPECT_TRUE(PlayerSystem::GetSectionUnlock(2));
                    // The run starts with both the current and the highest level at 6, so going on
                    // to 7 has to raise both.
                    EXPECT_EQ(PlayerSystem::CurrentLevel, 7);
                    EXPECT_EQ(PlayerSystem::GetMaxLevel(), 7);
                    EXPECT_EQ(SceneTransitionPanel::GetInstance()->state(),
                              SceneTransitionPanel::State::Covering);
                    break;
                default:
                    break;
            }
        }
    }
}

struct PayCase {
    const char* what;
    TipType kind;
    int coins, freeHints;
    Strings raised;
    int coinsAfter, freeHintsAfter;
    bool closes, tip1Opens;
};

// Covers the answers that need no advert. The price is tried from both sides: 30 coins pay and
// leave 0, while 29 pay nothing, keep the question open and bring up Tip1Panel.
TEST(TipPanelAnswers, ImmediateAnswersPayExactlyWhatTheyShould) {
    const PayCase cases[] = {
        {"coins: exactly the price leaves 0",
         TipType::SpendCoins,
         kPrice,
         0,
         {"coins 30->0", "hint button off", "show hint"},
         0,
         0,
         true,
         false},
        {"coins: one short asks for coins above the question",
         TipType::SpendCoins,
         kPrice - 1,
         0,
         {},
         kPrice - 1,
         0,
         false,
         true},
        {"free hint: one used",
         TipType::FreeHintTimes,
         0,
         2,
         {"free hints", "hint button off", "show hint"},
         0,
         1,
         true,
         false},
        {"free hint: none left any more", TipType::FreeHintTimes, 0, 0, {}, 0, 0, false, false},
        {"coming soon only closes", TipType::ComingSoon, 5, 1, {}, 5, 1, true, false},
    };
    for (const PayCase& c : cases) {
        SCOPED_TRACE(c.what);
        TipRun run(Language::English, [&] {
            // Both the field and the value behind the getter are set, because both are compared
            // afterwards. In a case that pays nothing, GetCoin() would otherwise return whatever
            // was there before.
            PlayerSystem::Coins = c.coins;
            PlayerSystem::SetCoins(c.coins);
            PlayerSystem::FreeHintTimes = c.freeHints;
            PlayerSystem::SetFreeHintTimes(c.freeHints);
        });
        TipPanel& tip = run.Show(c.kind);
        run.m.bridge.clear();
        tip.OnConfirmClick();
        run.Settle();
        EXPECT_EQ(run.journal, c.raised);
        EXPECT_EQ(PlayerSystem::Coins, c.coinsAfter);
        EXPECT_EQ(PlayerSystem::GetCoin(), c.coinsAfter);
        EXPECT_GE(PlayerSystem::Coins, 0);
        EXPECT_EQ(PlayerSystem::FreeHintTimes, c.freeHintsAfter);
        EXPECT_EQ(PlayerSystem::GetFreeHitTimes(), c.freeHintsAfter);
        EXPECT_EQ(run.open("TipPanel"), !c.closes);
        EXPECT_EQ(run.open("Tip1Panel"), c.tip1Opens);
        // Drawing comes back only when no tip dialog is left open.
        EXPECT_EQ(PlayerSystem::CanDrawLine, c.closes);
        EXPECT_TRUE(run.requests().empty());
        // The kind alone does not decide it: the row with 29 coins is SpendCoins too, but its
        // question stays open and nothing was paid.
        bool paid = c.kind == TipType::SpendCoins && c.closes;
        EXPECT_EQ(PlayerSystem::IsWatchVedio, paid);
        EXPECT_EQ(run.analytics(), paid ? (Strings{"money_pay", "money_pay_hint"}) : Strings{});
    }
}

TEST(TipPanelAnswers, TwoQuickPressesPayOnce) {
    // Three times the price, so a second payment would be affordable and would show as 30 coins
    // left instead of 60.
    TipRun run(Language::English, [] { PlayerSystem::Coins = 3 * kPrice; });
    TipPanel& tip = run.Show(TipType::SpendCoins);
    run.m.seconds(0.3);  // the mask has faded in
    engine::Node& button = tip.confirmButton->node();
    // Both taps are asserted to land; if the second missed, the test would pass without having
    // tried a double press.
    ASSERT_TRUE(run.m.tap(button));
    ASSERT_TRUE(run.m.tap(button));
    run.m.seconds(1);
    EXPECT_EQ(PlayerSystem::Coins, 2 * kPrice);
    EXPECT_FALSE(run.open("TipPanel"));
    // A press that lands after the dialog went away answers nothing.
    tip.OnConfirmClick();
    tip.OnCloseClick();
    EXPECT_EQ(PlayerSystem::Coins, 2 * kPrice);
    EXPECT_EQ(run.journal, (Strings{"coins 90->60", "hint button off", "show hint"}));
}

// Follows the coins through the whole detour: 29 are too few, a skipped advert leaves 29, a
// watched one makes 79, and paying the question beneath leaves 49.
TEST(TipPanelAnswers, ShortOfCoinsTheCoinsVideoPaysOnceAndTheQuestionBeneathCanBePaid) {
    TipRun run(Language::Chinese, [] {
        PlayerSystem::Coins = kPrice - 1;
        PlayerSystem::SetCoins(kPrice - 1);
    });
    run.Show(TipType::SpendCoins).OnConfirmClick();
    run.Settle();
    Tip1Panel* offer = run.tip1();
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(run.open("Tip1Panel"));
    // Above the question, which stays open beneath it.
    auto siblings = UIManager::Current->node().children();
    // Position among the registry's children; the later child is the one drawn on top.
    auto place = [&](const engine::Node* n) {
        return std::find(siblings.begin(), siblings.end(), n) - siblings.begin();
    };
    EXPECT_GT(place(&offer->node()), place(&run.tip().node()));
    EXPECT_TRUE(run.open("TipPanel"));
    EXPECT_EQ(offer->tipType, TipType::LackCoins);
    EXPECT_TRUE(offer->coinGo->activeSelf());
    EXPECT_EQ(offer->coin->text(), "29");
    EXPECT_TRUE(offer->confirmVideo->activeSelf());
    EXPECT_EQ(offer->content->text(), Replace(Conf::Language.at(10031).Chinese, "50"));
    EXPECT_EQ(offer->content->fontSize(), 38);
    EXPECT_EQ(offer->title->text(), Conf::Language.at(10023).Chinese);
    EXPECT_EQ(offer->confirmText->node().localPosition(), (engine::Vec3{41, 11, 0}));
    // The offer has no energy node at all, where the other dialog has one and hides it.
    EXPECT_EQ(offer->node().find("Energy"), nullptr);

    // Closing the offer goes back to the question, still holding the level.
    offer->OnCloseClick();
    EXPECT_FALSE(run.open("Tip1Panel"));
    EXPECT_TRUE(run.open("TipPanel"));
    EXPECT_FALSE(PlayerSystem::CanDrawLine);

    // Skipped, then watched.
    run.tip().OnConfirmClick();
    run.Settle();
    ASSERT_TRUE(run.open("Tip1Panel"));
    offer->OnConfirmClick();
    run.Settle();
    EXPECT_TRUE(run.open("Tip1Panel"));
    EXPECT_EQ(PlayerSystem::Coins, kPrice - 1);
    run.Adverts(true);
    offer->OnConfirmClick();
    run.Settle();
    // One request for the skipped advert and one for the watched one, but only the latter reaches
    // the coins panel.
    EXPECT_EQ(run.requests(), (Strings{Request("Coin", 50), Request("Coin", 50)}));
    EXPECT_EQ(run.coinsPanel->shows, (std::vector<std::vector<int>>{{1, kVideoCoins}}));
    EXPECT_EQ(PlayerSystem::Coins, kPrice - 1 + kVideoCoins);
    EXPECT_FALSE(run.open("Tip1Panel"));
    ASSERT_TRUE(run.open("TipPanel"));
    EXPECT_EQ(run.tip().tipType, TipType::SpendCoins);
    EXPECT_EQ(run.tip().coin->text(), "79");  // the question's coins follow
    EXPECT_FALSE(PlayerSystem::CanDrawLine);
    offer->OnWatchVideoFinished();  // a second completion
    run.Settle();
    EXPECT_EQ(run.coinsPanel->shows.size(), 1u);

    run.tip().OnConfirmClick();
    run.Settle();
    EXPECT_EQ(PlayerSystem::GetCoin(), kPrice - 1 + kVideoCoins - kPrice);
    EXPECT_FALSE(run.open("TipPanel"));
    EXPECT_TRUE(PlayerSystem::CanDrawLine);
}

TEST(TipPanelAnswers, TheOfferAboveAnswersOnlyCoinShortage) {
    TipRun run;
    // Opened directly with a kind it does not answer: drawing is still blocked, but there is no
    // coins display and confirming sends no request.
    Tip1Panel* offer = UIManager::ShowPanel<Tip1Panel>({TipType::SpendCoins});
    run.m.frames(1);
    EXPECT_FALSE(offer->coinGo->activeSelf());
    EXPECT_FALSE(PlayerSystem::CanDrawLine);
    offer->OnConfirmClick();
    run.Settle();
    EXPECT_TRUE(run.requests().empty());
    // The back key closes it as its close button does.
    run.m.input.pushBack();
    run.m.frames(2);
    EXPECT_FALSE(run.open("Tip1Panel"));
    EXPECT_TRUE(PlayerSystem::CanDrawLine);
}

TEST(TipPanelAnswers, AnAdvertEndingAfterTheSceneWentGrantsNothingAndDoesNotCrash) {
    TipRun run(Language::English, [] { PlayerSystem::Energy = 0; });
    // No reply is stored, so the request is still unanswered when the scene changes, and the
    // completion arrives after the dialog's scene is gone.
    run.Show(TipType::LackEnergy).OnConfirmClick();
    run.m.world->loadSceneNow("MainMenu");
    run.m.frames(2);
    // Read after the scene change, so that only the late completion could make a difference.
    int energy = PlayerSystem::GetEnergy();
    run.m.bridge.answer("OnShowRewardsVideoAdFinished");
    run.m.frames(2);
    EXPECT_EQ(PlayerSystem::GetEnergy(), energy);
}

// --- closing ---------------------------------------------------------------------------

struct CloseCase {
    const char* what;
    bool inLevel;
    int energy;
    bool backKey;
    bool leavesForTheMap;
};

// Leaving takes both conditions, being in a level and having no energy. The rows with one energy
// and the row on the map each break one of them, and the back key has to act like the close
// button.
TEST(TipPanelClose, LeavesALevelWithoutEnergyForTheMapAndOtherwiseOnlyCloses) {
    const CloseCase cases[] = {
        {"level, no energy, close button", true, 0, false, true},
        {"level, no energy, back key", true, 0, true, true},
        {"level, one energy", true, 1, false, false},
        {"level, one energy, back key", true, 1, true, false},
        {"map, no energy", false, 0, false, false},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.what);
        TipRun run;
        if (c.inLevel) {
            // Energy is lowered to the case's value only after the level has loaded, so getting
            // into the level does not depend on it.
            PlayerSystem::Energy = 3;
            run.m.world->loadSceneNow("1");
            run.m.seconds(0.6);  // uncovered: the back key is not taken before
            ASSERT_TRUE(PlayerSystem::IsBattleScene);
            run.Listen();
        }
        PlayerSystem::Energy = c.energy;
        // Set by hand so that the check after closing shows that closing resets it.
        PlayerSystem::IsClickDoubleInkButton = true;
        run.Show(TipType::DoubleInk);
        ASSERT_FALSE(PlayerSystem::CanDrawLine);
        if (c.backKey)
            run.m.input.pushBack();
        else
            run.tip().OnCloseClick();
        run.m.frames(2);
        EXPECT_TRUE(PlayerSystem::CanDrawLine);
        EXPECT_FALSE(PlayerSystem::IsClickDoubleInkButton);
        bool covering =
            SceneTransitionPanel::GetInstance()->state() == SceneTransitionPanel::State::Covering;
        EXPECT_EQ(covering, c.leavesForTheMap);
        EXPECT_TRUE(run.journal.empty());
        // For the rows that stay, this same scene must still be loaded once a transition would
        // have had time to finish.
        std::string before = run.m.world->sceneName();
        run.m.seconds(0.6);  // the fade through black
        EXPECT_EQ(run.m.world->sceneName(), c.leavesForTheMap ? "LevelMenu" : before);
        // After leaving, the dialog's scene has been replaced, so this is checked only where the
        // scene stayed.
        if (!c.leavesForTheMap) {
            EXPECT_FALSE(run.open("TipPanel"));
        }
    }
}

// --- the level's hint button -----------------------------------------------------------

TEST(TipPanelHints, WithoutFreeHintsCoinsAndVideoTakeTurns) {
    // With no free hints, 100 coins are enough for the two paid turns: 100 - 2 * 30 leaves 40. The
    // third round shows that the offer returns to coins after a video.
    TipRun run(Language::English, [] {
        PlayerSystem::Coins = 100;
        PlayerSystem::Energy = 3;
        PlayerSystem::FreeHintTimes = 0;
    });
    run.m.world->loadSceneNow("1");
    run.m.seconds(1.5);
    run.Listen();
    run.Adverts(true);
    // In a level, the node carrying the registry also carries the GameManager.
    auto* manager = UIManager::Current->node().get<GameManager>();
    ASSERT_NE(manager, nullptr);
    std::vector<TipType> offered;
    for (int i = 0; i < 3; ++i) {
        manager->OnHintClick();
        run.m.frames(1);
        offered.push_back(run.tip().tipType);
        run.tip().OnConfirmClick();
        run.Settle();
        // The loop may go on only with the dialog closed, so the next hint click makes a new offer
        // and is not read from the old one.
        ASSERT_FALSE(run.open("TipPanel"));
    }
    EXPECT_EQ(offered, (std::vector<TipType>{TipType::SpendCoins, TipType::WatchVideo,
                                             TipType::SpendCoins}));
    EXPECT_EQ(PlayerSystem::Coins, 100 - 2 * kPrice);
}

// --- pictures ---------------------------------------------------------------------------

// With INKFLOW_SCREENSHOT_DIR set, every kind in both languages over a level, as
// docs/screenshots/tip-<kind>-<language>.png (the look of each is checked above).
TEST(TipPanelPictures, EveryKindInBothLanguages) {
    const char* dir = std::getenv("INKFLOW_SCREENSHOT_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "INKFLOW_SCREENSHOT_DIR is not set";
    for (Language language : {Language::Chinese, Language::English}) {
        const char* lang = language == Language::English ? "en" : "zh";
        TipRun run(language, [] {
            PlayerSystem::Coins = 1280;
            PlayerSystem::Energy = 3;
        });
        run.m.world->loadSceneNow("1");
        run.m.seconds(1.5);
        // Walks the raw enumerator values, so the upper bound has to grow when a kind is added,
        // and Kind() needs a name for it.
        for (int k = 1; k <= 9; ++k) {
            auto kind = static_cast<TipType>(k);
            if (kind == TipType::LackEnergy) PlayerSystem::Energy = 0;
            run.Show(kind, 2);
            // Longer than the mask's quarter-second fade, so the picture shows the dialog at its
            // final darkness.
            run.m.seconds(0.4);
            run.m.screenshot("tip-" + Kind(kind) + "-" + lang);
            // Closed through the manager and not by OnCloseClick, which would leave for the map
            // once LackEnergy has set the energy to 0 in this level.
            UIManager::ClosePanel<TipPanel>();
        }
        // Below the price of 30, so confirming brings up the coins offer over the question for the
        // last picture.
        PlayerSystem::Coins = 12;
        run.Show(TipType::SpendCoins).OnConfirmClick();
        run.m.seconds(0.4);
        ASSERT_TRUE(run.open("Tip1Panel"));
        run.m.screenshot(std::string("tip-coins-offer-") + lang);
    }
}

}  // namespace
