/*
 * Checks a registry that builds UI panels from templates on first use, keeps one of each type and
 * afterwards only shows or hides it. Probe panels write every hook they receive into one shared
 * journal, and the tests compare whole journals to pin down the order of calls. The static calls
 * work through UIManager::Current, which the Menu scene's registry provides and which is null
 * again once that registry is gone. The last group covers the time in between, when the registry
 * is already destroyed but not yet removed.
 */
#include "game/ui/ui_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../engine/test_world.h"

namespace {

using testing_support::TestWorld;
using Lines = std::vector<std::string>;

// Tests clear it between steps so that each expected list covers one step. It sits outside the
// fixture and outlives the world, since panels still write to it while they are being destroyed.
Lines journal;

// Writes each hook it receives, with the first argument it was shown with.
template <const char* Name>
struct ProbePanel : UIPanelBehaviour {
    // The same name is used for the panel type, its template under Prefabs and its node below the
    // canvas, so the three must match.
    static constexpr const char* TypeName = Name;
    int frames = 0;

  protected:
    void add(const std::string& what) { journal.push_back(std::string(Name) + ":" + what); }
    void OnAwake() override { add("awake"); }
    void OnRegEvent() override { add("reg"); }
    void OnBeginEnable() override { add("enable"); }
    void OnShow(const PanelArgs& args) override {
        // The cast throws unless the argument holds exactly a std::string, so tests wrap their
        // literals instead of passing a const char*.
        add("show " + (args.empty() ? std::string("-") : std::any_cast<std::string>(args[0])));
    }
    engine::Routine OnStart() override {
        add("start");
        // The wait splits the start in two, which lets a test see that the first update comes
        // between the halves.
        co_await engine::Wait::frames(1);
        add("start done");
    }
    void OnUpdate() override {
        // Only the first update is written, so the journal does not depend on how many frames a
        // test runs.
        if (frames++ == 0) add("update");
    }
    void OnBeginDisable() override { add("disable"); }
    void OnUnregEvent() override { add("unreg"); }
    void OnBeginDestroy() override { add("destroy"); }
};

// A string literal cannot be a template argument, but a named array at namespace scope can. Each
// array has its own address and so gives a distinct panel type.
constexpr char kTip[] = "TipPanel";
constexpr char kStore[] = "StorePanel";
constexpr char kMissing[] = "NoSuchPanel";
using TipPanel = ProbePanel<kTip>;
using StorePanel = ProbePanel<kStore>;
using MissingPanel = ProbePanel<kMissing>;

struct UIManagerTest : ::testing::Test {
    TestWorld t;
    void SetUp() override {
        journal.clear();
        t.registry.add<UIManager>("UIManager");
        // The template's own name and position differ from what a shown panel should have, so the
        // reuse test can tell that both were replaced.
        t.assets.write(
            "Prefabs/TipPanel.json",
            R"({"name": "Layout", "position": [5, 5], "children": [{"name": "Title"}]})");
        t.assets.write("Prefabs/StorePanel.json", R"({"name": "Layout"})");
        t.assets.write("Scenes/build.json", R"(["Menu", "Other"])");
        t.assets.write(
            "Scenes/Menu.json",
            R"({"objects": [{"name": "Canvas", "components": [{"type": "UIManager"}]}]})");
        t.assets.write("Scenes/Other.json", R"({"objects": [{"name": "Camera"}]})");
        ASSERT_TRUE(t.world->loadSceneNow("Menu"));
        t.frames(1);
    }
    void TearDown() override {
        t.world->clear();
        EXPECT_EQ(UIManager::Current, nullptr);
    }
    engine::Node* canvas() const { return t.world->find("Canvas"); }
};

TEST_F(UIManagerTest, HooksRunInOrderAndSubscriptionsLastUntilDestroyed) {
    // Everything up to "show" happens inside this call, before any frame runs; the start and the
    // first update wait for the next frame.
    ASSERT_NE(UIManager::ShowPanel<TipPanel>({std::string("first")}), nullptr);
    EXPECT_EQ(journal,
              (Lines{"TipPanel:awake", "TipPanel:reg", "TipPanel:enable", "TipPanel:show first"}));
    journal.clear();
    t.frames(2);
    EXPECT_EQ(journal, (Lines{"TipPanel:start", "TipPanel:update", "TipPanel:start done"}));
    journal.clear();

    UIManager::ClosePanel<TipPanel>();
    EXPECT_EQ(journal, (Lines{"TipPanel:disable"}));  // hidden, still subscribed
    journal.clear();
    // The change waits for the next frame. The panel is already hidden by then, so no second
    // "disable" appears before "unreg" and "destroy".
    t.world->loadScene("Other");
    t.frames(1);
    EXPECT_EQ(journal, (Lines{"TipPanel:unreg", "TipPanel:destroy"}));
    EXPECT_EQ(UIManager::Current, nullptr);
    EXPECT_EQ(UIManager::ShowPanel<TipPanel>(), nullptr);  // no registry: nothing happens
}

TEST_F(UIManagerTest, ShowingTwiceReusesOnePanelWithNewArguments) {
    auto* first = UIManager::ShowPanel<TipPanel>({std::string("a")});
    UIManager::ClosePanel<TipPanel>();
    journal.clear();
    auto* second = UIManager::ShowPanel<TipPanel>({std::string("b")});
    EXPECT_EQ(first, second);
    // No second "awake" or "reg": those belong to creation, while "enable" and "show" come with
    // each opening.
    EXPECT_EQ(journal, (Lines{"TipPanel:enable", "TipPanel:show b"}));
    EXPECT_EQ(canvas()->childCount(), 1u);

    engine::Node* panel = canvas()->find("TipPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->localPosition(),
              (engine::Vec3{0, 0, 0}));  // placed on the root, not where the template was
    EXPECT_NE(panel->find("Title"), nullptr);
}

TEST_F(UIManagerTest, TheLaterPanelIsOnTop) {
    UIManager::ShowPanel<TipPanel>();
    UIManager::ShowPanel<StorePanel>();
    EXPECT_EQ(canvas()->children().back()->name(), "StorePanel");
    // Showing an existing panel again has to move its node to the end of the child list, as later
    // children draw on top.
    UIManager::ShowPanel<TipPanel>();
    EXPECT_EQ(canvas()->children().back()->name(), "TipPanel");
}

TEST_F(UIManagerTest, ClosingANeverShownPanelMakesItHidden) {
    // Closing creates the panel if needed and then hides it, so it passes through "enable" and
    // "disable" but never "show".
    UIManager::ClosePanel<StorePanel>();
    EXPECT_EQ(journal, (Lines{"StorePanel:awake", "StorePanel:reg", "StorePanel:enable",
                              "StorePanel:disable"}));
    EXPECT_FALSE(canvas()->find("StorePanel")->activeSelf());
}

TEST_F(UIManagerTest, AMissingTemplateIsReportedAndSkipped) {
    EXPECT_EQ(UIManager::ShowPanel<MissingPanel>(), nullptr);
    EXPECT_EQ(t.captured.count("CreateUI failed: NoSuchPanel"), 1u);
    EXPECT_TRUE(journal.empty());
    // The scene goes on.
    EXPECT_NE(UIManager::ShowPanel<TipPanel>(), nullptr);
    t.frames(2);
}

// Ways a registry goes away in the middle of a frame; the removal itself waits for the
// frame's end, so `Current` still points at it until then.
struct GoneCase {
    const char* name;
    void (*destroy)(engine::Node& canvas);
};

// GoogleTest finds this by its name and parameter types, and prints the case's name instead of the
// raw bytes of the struct.
void PrintTo(const GoneCase& c, std::ostream* os) {
    *os << c.name;
}

struct UIManagerGoneTest : UIManagerTest, ::testing::WithParamInterface<GoneCase> {};

TEST_P(UIManagerGoneTest, ARegistryDestroyedEarlierInTheFrameOpensNothing) {
    ASSERT_NE(UIManager::ShowPanel<TipPanel>({std::string("before")}), nullptr);
    engine::Node* root = canvas();
    engine::Node* tip = root->find("TipPanel");
    journal.clear();
    GetParam().destroy(*root);
    // This is what makes the case hard: a non-null Current does not prove the registry is usable,
    // so the calls below must also notice that it is being destroyed.
    ASSERT_NE(UIManager::Current, nullptr);  // still set until the frame ends

    EXPECT_EQ(UIManager::ShowPanel<TipPanel>({std::string("late")}), nullptr);
    EXPECT_EQ(UIManager::ShowPanel<StorePanel>({std::string("late")}), nullptr);
    EXPECT_EQ(UIManager::GetPanel<StorePanel>(), nullptr);
    UIManager::ClosePanel<TipPanel>();
    UIManager::ClosePanel<StorePanel>();
    // The one child is the panel opened before the destruction. The root is read before frames
    // run, because one of the cases removes the node itself.
    EXPECT_EQ(root->childCount(), 1u);  // nothing made under the dying registry
    EXPECT_TRUE(tip->activeSelf());
    EXPECT_TRUE(journal.empty());
    // The refusal is silent: it must not be reported as a missing template.
    EXPECT_EQ(t.captured.count("CreateUI failed"), 0u);

    t.frames(2);
    EXPECT_EQ(UIManager::Current, nullptr);
    // The old panel may still write its closing hooks here, so only traces of a new panel or a
    // late show are forbidden.
    for (const std::string& line : journal) {
        EXPECT_EQ(line.find("StorePanel"), std::string::npos) << line;
        EXPECT_EQ(line.find("show"), std::string::npos) << line;
    }
    EXPECT_EQ(UIManager::ShowPanel<StorePanel>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, UIManagerGoneTest,
    ::testing::Values(GoneCase{"ObjectDestroyed", [](engine::Node& n) { n.destroy(); }},
                      GoneCase{"RegistryDestroyed",
                               [](engine::Node& n) { n.get<UIManager>()->destroy(); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
