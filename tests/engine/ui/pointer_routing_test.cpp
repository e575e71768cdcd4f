/*
 * Checks which interface node a pointer position lands on, and what presses, moves and releases
 * there do to buttons and to other controls on the same node. A test builds a scene from JSON
 * strings through the shared fixture, then either asks hitTest directly or feeds pointer events
 * and looks at click counts, hooks and the selected control. Handlers capture local counters by
 * reference, so those locals have to live as long as events are still being fed. Box coordinates
 * run from the top left corner with y downwards, and a child box is placed relative to its parent.
 */
#include <functional>

#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/image.h"
#include "ui_boxes.h"
#include "ui_fixture.h"

namespace {

using engine::Node;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::Image;
using ui_testing::box;
using ui_testing::canvas;

constexpr const char* kImage = R"({"type": "Image"})";
constexpr const char* kButton = R"({"type": "Image"}, {"type": "Button"})";

struct PointerRoutingTest : ui_testing::UiTest {
    // The result goes straight into member calls, so the path has to name a node that exists and
    // carries a Button.
    Button* button(const char* path) { return find(path)->get<Button>(); }
    // Counts clicks on the button at `path` into `count`.
    void countClicks(const char* path, int& count) {
        // The capture refers to the caller's variable, so the handler still works after this
        // method returns, but that variable must outlive later clicks.
        button(path)->onClick().add([&count] { ++count; });
    }
};

// Clipped spans 100..900 on both axes, since its -400 counts from the mask's corner at 500, but
// only 500..600 of it shows. It comes last in the scene, so without clipping it would take the
// press at (250, 250) from B.
TEST_F(PointerRoutingTest, TopmostPointerCatcherWins) {
    // A at (100..300), B at (200..400): they overlap on (200..300).
    const std::string scene = canvas(
        box("A", 100, 100, 200, 200, kButton, box("Label", 0, 0, 50, 50, R"({"type": "Text"})")) +
        "," + box("B", 200, 200, 200, 200, kImage) + "," +
        box("Mask", 500, 500, 100, 100, R"({"type": "RectMask"})",
            box("Clipped", -400, -400, 800, 800, kImage)));
    struct Case {
        const char* name;
        // Left empty by the cases that test the scene as built.
        std::function<void(PointerRoutingTest&)> change;
        Vec2 at;
        const char* hit;  // path, or nullptr for none
    };
    const Case cases[] = {
        {"the later sibling covers", {}, {250, 250}, "Canvas/B"},
        {"outside the overlap", {}, {150, 250}, "Canvas/A"},
        {"a child is over its parent", {}, {110, 110}, "Canvas/A/Label"},
        {"a graphic not catching the pointer does not block",
         [](auto& f) { f.find("Canvas/B")->template get<Image>()->setRaycastTarget(false); },
         {250, 250},
         "Canvas/A"},
        {"an inactive node does not block",
         [](auto& f) { f.find("Canvas/B")->setActive(false); },
         {250, 250},
         "Canvas/A"},
        {"a switched-off graphic does not block",
         [](auto& f) { f.find("Canvas/B")->template get<Image>()->setEnabled(false); },
         {250, 250},
         "Canvas/A"},
        {"clipped away by a mask", {}, {250, 250}, "Canvas/B"},
        {"inside the mask", {}, {550, 550}, "Canvas/Mask/Clipped"},
        {"nothing there", {}, {700, 50}, nullptr},
        {"a canvas of a higher sorting order covers, wherever it is in the scene",
         [](auto& f) {
             // The first canvas stays in the world beside this one. Moving Dialog to the front of
             // the siblings makes scene order speak against it, so only its sorting order of 10
             // can put Dim on top.
             f.build(canvas(box("Dim", 0, 0, 750, 1334, kImage), 10, "Dialog"));
             f.find("Dialog")->setAsFirstSibling();
         },
         {250, 250},
         "Dialog/Dim"},
    };
    for (const auto& c : cases) {
        // Without this, a change such as switching B off would carry over into the next case.
        t.world->clear();
        build(scene);
        if (c.change) c.change(*this);
        // The change comes after the build and this loop runs no frame of its own, so the layout
        // is brought up to date by hand before the hit test.
        canvases.refreshLayout();
        Node* hit = engine::ui::hitTest(canvases, c.at).node;
        // A miss is written as "(none)" on either side, so a null node is not dereferenced and a
        // failure prints two readable paths.
        EXPECT_EQ(hit ? hit->path() : "(none)", c.hit ? c.hit : "(none)") << c.name;
    }
}

TEST_F(PointerRoutingTest, ClickNeedsDownAndUpOnTheSameInteractableButton) {
    enum Op { Down, Move, Up };
    struct Step {
        Op op;
        Vec2 at;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool interactable;
        int clicksA, clicksB;
    };
    // A covers x 100..300 and B x 400..600, both at y 100..300; the third point is outside both.
    const Vec2 onA{150, 150}, onB{450, 150}, away{700, 700};
    // What counts is where the press starts and where it ends, not the way between. The wobble
    // from 150 to 280 is long but stays inside A, which ends at 300.
    const Case cases[] = {
        {"tap", {{Down, onA}, {Up, onA}}, true, 1, 0},
        {"down on one, up on the other", {{Down, onA}, {Move, onB}, {Up, onB}}, true, 0, 0},
        {"down elsewhere, up on the button", {{Down, away}, {Move, onA}, {Up, onA}}, true, 0, 0},
        {"not interactable", {{Down, onA}, {Up, onA}}, false, 0, 0},
        {"out and back in before letting go",
         {{Down, onA}, {Move, away}, {Move, {160, 160}}, {Up, {160, 160}}},
         true,
         1,
         0},
        // A finger moving past the drag threshold with nothing to drag still clicks.
        {"wobbling on the button", {{Down, onA}, {Move, {280, 280}}, {Up, {280, 280}}}, true, 1, 0},
    };
    for (const auto& c : cases) {
        t.world->clear();
        build(canvas(box("A", 100, 100, 200, 200, kButton) + "," +
                     box("B", 400, 100, 200, 200, kButton)));
        int a = 0, b = 0;
        countClicks("Canvas/A", a);
        countClicks("Canvas/B", b);
        // Only A is switched, and its handler is already attached, so a count of 0 means the click
        // was held back.
        button("Canvas/A")->setInteractable(c.interactable);
        for (const Step& s : c.steps) {
            step(s.op == Down   ? engine::input::PointerAction::Down
                 : s.op == Move ? engine::input::PointerAction::Move
                                : engine::input::PointerAction::Up,
                 s.at);
        }
        EXPECT_EQ(a, c.clicksA) << c.name;
        EXPECT_EQ(b, c.clicksB) << c.name;
    }
}

TEST_F(PointerRoutingTest, TapWithinOneFrameClicks) {
    build(canvas(box("A", 100, 100, 200, 200, kButton)));
    int clicks = 0;
    countClicks("Canvas/A", clicks);
    // Both events are queued before the single frame runs, so it has to handle press and release
    // in order. Input that kept only the latest state would see the pointer up and lose the click.
    input.push(engine::input::PointerAction::Down, {150, 150});
    input.push(engine::input::PointerAction::Up, {150, 150});
    t.frames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRoutingTest, ExitFiresWhenTheHeldPointerLeaves) {
    build(canvas(box("A", 100, 100, 200, 200, kButton)));
    Button& a = *button("Canvas/A");
    std::vector<std::string> events;
    a.onClick().add([&] { events.push_back("click"); });

    down({150, 150});
    EXPECT_TRUE(a.isPressed());
    EXPECT_EQ(a.tint(), a.pressedTint());
    // Still inside A, which ends at 300, so the press goes on.
    move({200, 200});
    EXPECT_TRUE(events.empty());
    move({500, 500});
    EXPECT_FALSE(a.isPressed());
    EXPECT_EQ(a.tint(), engine::Color::white());
    up({500, 500});
    EXPECT_TRUE(events.empty());

    // With hooks the control's own pressed look is off; the hooks are told instead.
    a.setOnPointerDown([&] { events.push_back("down"); });
    a.setOnPointerExit([&] { events.push_back("exit"); });
    a.setOnPointerUp([&] { events.push_back("up"); });
    // The click handler from the first half is still attached and the list is still empty, so what
    // follows records this second gesture alone.
    down({150, 150});
    EXPECT_EQ(a.tint(), engine::Color::white());
    move({500, 500});
    // Coming back adds no second "down", yet the release inside still clicks, after the "up" hook.
    move({150, 150});
    up({150, 150});
    EXPECT_EQ(events, (std::vector<std::string>{"down", "exit", "up", "click"}));
}

// The press was taken while A was interactable, so the release is still delivered and a look
// applied on the way down can be undone on the way up. Only the click is withheld.
TEST_F(PointerRoutingTest, LosingInteractableMidPressStillRecoversButDoesNotClick) {
    build(canvas(box("A", 100, 100, 200, 200, kButton)));
    Button& a = *button("Canvas/A");
    int clicks = 0, ups = 0;
    a.onClick().add([&] { ++clicks; });
    a.setOnPointerUp([&] { ++ups; });
    down({150, 150});
    a.setInteractable(false);
    up({150, 150});
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(clicks, 0);
}

// What the level code does: on the frame the pointer goes down, ask whether the press
// is on the interface before starting a stroke.
struct PressProbe : engine::Component {
    // Both pointers are borrowed and must be set before the first frame, because onFrame uses them
    // unchecked.
    const engine::ui::UiInput* ui = nullptr;
    const engine::input::InputSystem* input = nullptr;
    struct Seen {
        Node* selected;
        bool over;
    };
    // Gets one entry for each frame on which the pointer reports pressed, so its size also counts
    // the press frames.
    std::vector<Seen> seen;
    void onFrame() override {
        if (input->pointer().pressed)
            seen.push_back({ui->selectedControl(), ui->isPointerOverControl()});
    }
};

TEST_F(PointerRoutingTest, SelectedControlIsKnownOnThePressFrame) {
    // On the screen Panel covers y 600..1000 and Ok covers x 100..300, y 700..800.
    build(canvas(box("Panel", 0, 600, 750, 400, kImage, box("Ok", 100, 100, 200, 100, kButton))));
    auto* probe = t.world->createNode("Level")->add<PressProbe>();
    probe->ui = &ui;
    probe->input = &input;

    down({150, 750});  // on the button
    ASSERT_EQ(probe->seen.size(), 1u);
    EXPECT_EQ(probe->seen[0].selected, find("Canvas/Panel/Ok"));
    EXPECT_TRUE(probe->seen[0].over);
    up({150, 750});
    EXPECT_EQ(ui.selectedControl(), find("Canvas/Panel/Ok")) << "kept through the release frame";
    // Code running on the release frame can still ask which control was used; one more frame
    // clears the answer.
    t.frames(1);
    EXPECT_EQ(ui.selectedControl(), nullptr);

    down({600, 900});  // on the panel's background: over the interface, no control
    up({600, 900});
    down({300, 100});  // on the level
    // Entry 0 belongs to the press on Ok, so 1 is the panel press and 2 the level press. Entry 1
    // shows that a plain Image is enough to count as over, without being selected.
    ASSERT_EQ(probe->seen.size(), 3u);
    EXPECT_EQ(probe->seen[1].selected, nullptr);
    EXPECT_TRUE(probe->seen[1].over);
    EXPECT_EQ(probe->seen[2].selected, nullptr);
    EXPECT_FALSE(probe->seen[2].over);
}

// A second press-taking control on a node, counting what reaches it.
struct ClickCounter : engine::Component, engine::ui::PointerHandler {
    int downs = 0;
    int clicks = 0;
    bool takesPresses() const override { return true; }
    void pointerDown(const engine::ui::PointerEventData&) override { ++downs; }
    void pointerClick(const engine::ui::PointerEventData&) override { ++clicks; }
};

TEST_F(PointerRoutingTest, EveryControlOnTheClickedNodeHearsTheClick) {
    build(canvas(box("Ok", 100, 100, 200, 100, kButton)));
    int clicks = 0;
    countClicks("Canvas/Ok", clicks);
    // Added after the Button, so the Button stays the first control and takes the press.
    auto* second = find("Canvas/Ok")->add<ClickCounter>();

    down({150, 150});
    up({150, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(second->clicks, 1);
    EXPECT_EQ(second->downs, 0) << "the press itself stays with the first control";

    // Not while switched off, and not for a press let go off the node.
    second->setEnabled(false);
    down({150, 150});
    up({150, 150});
    EXPECT_EQ(second->clicks, 1);
    second->setEnabled(true);
    down({150, 150});
    // Ok ends at y 200, so the pointer has left the node before the release.
    move({150, 250});
    up({150, 250});
    EXPECT_EQ(second->clicks, 1);
    // The Button was not switched off, so it counted the first two gestures and missed only the
    // last.
    EXPECT_EQ(clicks, 2);
}

}  // namespace
