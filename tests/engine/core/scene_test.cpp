/*
 * Runs whole scenes through loading, replacement and template copying, and checks which nodes and
 * components come out. The fixture registers one component type and writes two scenes, a template
 * and the scene list into the test assets; the tests then load by name or index, or instantiate a
 * template or inline JSON. Results are read from the node tree, from what the component noted in
 * its hooks and from the captured log lines.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../test_world.h"

namespace {

using testing_support::TestWorld;

// A component configured from data.
class Spinner : public engine::Component {
  public:
    float speed = 0;
    std::string label;
    // Counts the runs of onCreate: 0 means the hook has not run yet, and a value still at 1 after
    // a scene change means the component was kept.
    int created = 0;
    // What the lookup inside onCreate found; it stays null in a world that has no node named Last.
    engine::Node* siblingSeenAtCreate = nullptr;

    // The current value serves as the default, so a missing key leaves its field alone. A value of
    // the wrong type, such as "fast" for speed, makes value() throw, which ends up as the "bad
    // field" line checked below.
    void configure(const nlohmann::json& data) override {
        speed = data.value("speed", speed);
        label = data.value("label", label);
    }

  protected:
    void onCreate() override {
        ++created;
        // Everything of the scene exists when the first hook runs.
        siblingSeenAtCreate = world().find("Last");
    }
};

struct SceneTest : ::testing::Test {
    TestWorld t;
    void SetUp() override {
        // Scene data names component types by text, so the type must be registered before a test
        // loads or instantiates anything.
        t.registry.add<Spinner>("Spinner");
        // The place in this list is the build index: Menu is 0 and Level is 1, so 7 names nothing.
        t.assets.write("Scenes/build.json", R"(["Menu", "Level"])");
        t.assets.write("Scenes/Menu.json", R"({"objects": [
            {"name": "Keeper", "persistent": true, "components": [{"type": "Spinner", "speed": 2}]},
            {"name": "Camera", "tag": "MainCamera", "position": [0, 1, -10]},
            {"name": "Canvas", "children": [
                {"name": "Panel", "active": false, "components": [{"type": "Spinner", "label": "off"}]}
            ]},
            {"name": "Last"}
        ]})");
        // Broken holds two bad components: a type that is not registered and a speed that is text.
        // The node itself must still be built.
        t.assets.write("Scenes/Level.json", R"({"objects": [
            {"name": "Glass", "template": "Prefabs/Glass", "position": [3, 4]},
            {"name": "Broken", "components": [{"type": "NoSuchThing"}, {"type": "Spinner", "speed": "fast"}]}
        ]})");
        // The scene's Glass entry replaces the name and sets the position, while tag, label and
        // the child come from here.
        t.assets.write("Prefabs/Glass.json", R"({"name": "GlassTemplate", "tag": "Glass",
            "components": [{"type": "Spinner", "speed": 1, "label": "glass"}],
            "children": [{"name": "Line", "scale": 2}]})");
    }
};

TEST_F(SceneTest, LoadsObjectsWithComponentsAfterTheWholeTreeExists) {
    ASSERT_TRUE(t.world->loadSceneNow("Menu"));
    EXPECT_EQ(t.world->sceneName(), "Menu");
    EXPECT_EQ(t.world->sceneBuildIndex(), 0);
    auto* keeper = t.world->find("Keeper")->get<Spinner>();
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->speed, 2);
    EXPECT_NE(keeper->siblingSeenAtCreate, nullptr);
    EXPECT_EQ(t.world->findWithTag("MainCamera")->localPosition(), (engine::Vec3{0, 1, -10}));

    auto* panel = t.world->find("Canvas/Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(panel->get<Spinner>()->created, 0);  // built switched off: no hooks yet
    // Switching the node on runs the outstanding onCreate at once, without waiting for a frame.
    panel->setActive(true);
    EXPECT_EQ(panel->get<Spinner>()->created, 1);
}

TEST_F(SceneTest, LoadKeepsPersistentObjectsAndDestroysTheRest) {
    ASSERT_TRUE(t.world->loadSceneNow("Menu"));
    // A NodeRef turns false once its node is gone, so it can still be asked after the scene
    // change, where a raw pointer would dangle.
    engine::NodeRef keeper = t.world->find("Keeper")->ref();
    engine::NodeRef camera = t.world->find("Camera")->ref();

    // A true result only means that the scene was accepted. The exchange happens within the next
    // frame, while loadSceneNow does it before returning.
    EXPECT_TRUE(t.world->loadScene(1));  // by build index: "Level"
    EXPECT_TRUE(camera);                 // not before the frame ends
    t.frames(1);
    EXPECT_EQ(t.world->sceneName(), "Level");
    EXPECT_FALSE(camera);
    ASSERT_TRUE(keeper);
    EXPECT_EQ(keeper->get<Spinner>()->created, 1);  // kept alive, not rebuilt

    // A template copy with the scene's overrides on top.
    engine::Node* glass = t.world->find("Glass");
    ASSERT_NE(glass, nullptr);
    EXPECT_EQ(glass->tag(), "Glass");
    // Two numbers are enough for a position, and z is then 0. A single number for scale, as on
    // Line, goes to all three axes.
    EXPECT_EQ(glass->localPosition(), (engine::Vec3{3, 4, 0}));
    EXPECT_EQ(glass->get<Spinner>()->label, "glass");
    EXPECT_EQ(glass->find("Line")->localScale(), (engine::Vec3{2, 2, 2}));

    // Bad entries are reported and skipped; the rest of the scene is there.
    EXPECT_TRUE(t.captured.contains("unknown component type \"NoSuchThing\""));
    EXPECT_TRUE(t.captured.contains("component \"Spinner\" has a bad field"));
    EXPECT_NE(t.world->find("Broken"), nullptr);
}

TEST_F(SceneTest, UnknownScenesAreRefusedWithAMessage) {
    struct Case {
        std::function<bool()> load;
        const char* message;
    };
    // Covers a name without a file, an index past the end of the scene list and a name that holds
    // "..".
    for (const Case& c :
         {Case{[&] { return t.world->loadScene("Nowhere"); }, "no file Scenes/Nowhere.json"},
          Case{[&] { return t.world->loadScene(7); }, "build index 7"},
          Case{[&] { return t.world->loadScene("../secret"); }, "\"..\""}}) {
        // Without this, a message left by an earlier case could satisfy the check of a later one.
        t.captured.clear();
        EXPECT_FALSE(c.load());
        EXPECT_TRUE(t.captured.contains(c.message)) << c.message;
    }
}

TEST_F(SceneTest, TemplatesAreCopiedEachTime) {
    engine::Node* parent = t.world->createNode("Pool");
    engine::Node* a = t.world->instantiate("Prefabs/Glass", parent);
    engine::Node* b = t.world->instantiate("Prefabs/Glass", parent);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(parent->childCount(), 2u);
    // The hooks have already run when instantiate returns, and each copy has a component of its
    // own.
    EXPECT_EQ(a->get<Spinner>()->created, 1);

    EXPECT_EQ(t.world->instantiate("Prefabs/Missing"), nullptr);
    EXPECT_TRUE(t.captured.contains("missing resource \"Prefabs/Missing\""));
}

TEST_F(SceneTest, SelfReferencingTemplateStops) {
    // The file names itself as its template, so following it would never end. A bound on the depth
    // stops it, and the result is null rather than a partly built node.
    t.assets.write("Prefabs/Loop.json", R"({"template": "Prefabs/Loop"})");
    EXPECT_EQ(t.world->instantiate("Prefabs/Loop"), nullptr);
    EXPECT_TRUE(t.captured.contains("nest too deeply"));
}

TEST_F(SceneTest, ComponentsAttachByName) {
    engine::Node* n = t.world->createNode("N");
    auto* c = t.world->addComponent(*n, "Spinner");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->typeName(), "Spinner");
    EXPECT_EQ(n->getByTypeName("Spinner"), c);
    // A name that is not registered gives null and leaves it to the caller to check.
    EXPECT_EQ(t.world->addComponent(*n, "Nope"), nullptr);
}

}  // namespace

namespace {

TEST_F(SceneTest, RepeatedTypesAddComponentsAndOverridesMatchInOrder) {
    t.assets.write("Prefabs/Two.json", R"({"name": "Two", "components": [
        {"type": "Spinner", "label": "first"}, {"type": "Spinner", "label": "second"}]})");
    engine::Node* plain =
        t.world->instantiate(nlohmann::json::parse(R"({"name": "P", "components": [
        {"type": "Spinner", "speed": 1}, {"type": "Spinner", "speed": 2}]})"),
                             nullptr, "inline");
    ASSERT_NE(plain, nullptr);
    auto spinners = plain->allByTypeName("Spinner");
    ASSERT_EQ(spinners.size(), 2u);
    // The list holds base pointers matched by type name; the cast is valid because this name is
    // registered for Spinner.
    EXPECT_EQ(static_cast<Spinner*>(spinners[1])->speed, 2);

    // The scene's second entry overrides the template's second component; a third adds one.
    engine::Node* copy = t.world->instantiate(nlohmann::json::parse(R"({"template": "Prefabs/Two",
        "components": [{"type": "Spinner"}, {"type": "Spinner", "speed": 5}, {"type": "Spinner", "label": "third"}]})"),
                                              nullptr, "inline");
    ASSERT_NE(copy, nullptr);
    spinners = copy->allByTypeName("Spinner");
    ASSERT_EQ(spinners.size(), 3u);
    // The first entry carries only its type. It takes up the first match and changes nothing;
    // without it, speed 5 would land on the component labelled "first".
    EXPECT_EQ(static_cast<Spinner*>(spinners[0])->label, "first");
    EXPECT_EQ(static_cast<Spinner*>(spinners[1])->label, "second");
    EXPECT_EQ(static_cast<Spinner*>(spinners[1])->speed, 5);
    EXPECT_EQ(static_cast<Spinner*>(spinners[2])->label, "third");
}

}  // namespace
