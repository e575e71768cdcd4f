/*
 * Checks what the paint pass hands to a painter: which nodes are drawn and in what order, with
 * which pixel rectangles, clips, colours and font sizes. Tests build canvases from JSON, call
 * paint, and look up the recorded draws by node path. Sprite and text sizes come from fixed
 * metrics, so no real image or font is involved. For the glyph hook a second painter builds simple
 * quads, so that the hook has something to move.
 */
#include <map>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/paint.h"
#include "engine/ui/recording_painter.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"
#include "ui_boxes.h"
#include "ui_fixture.h"

namespace {

using engine::Color;
using engine::Vec2;
using engine::ui::GlyphMesh;
using engine::ui::RecordingPainter;
using engine::ui::ScreenRect;
using ui_testing::box;
using ui_testing::canvas;

struct FixedMetrics : engine::ui::UiMetrics {
    std::map<std::string, Vec2> sprites;
    // Sizes are looked up by the sprite's described name, such as "Common/coin"; a sprite that is
    // not in the map has no size, which is how a missing one is played out.
    std::optional<Vec2> spriteSize(const engine::ui::SpriteRef& s) const override {
        auto it = sprites.find(s.describe());
        return it == sprites.end() ? std::nullopt : std::optional<Vec2>(it->second);
    }
    Vec2 measureText(const engine::ui::TextMeasure& m) const override {
        // Each character is half the font size wide, and the text is taken as a single line.
        return {static_cast<float>(m.text.size()) * m.fontSize / 2, m.fontSize * m.lineSpacing};
    }
};

struct PaintTest : ui_testing::UiTest {
    RecordingPainter painter;
    FixedMetrics metrics;
    PaintTest() { canvases.setMetrics(&metrics); }
    void paint() {
        // Drops the previous recording, so that lookups and order checks see this pass alone.
        painter.clear();
        engine::ui::paintCanvases(canvases, painter);
    }
};

constexpr const char* kImage = R"({"type": "Image"})";

TEST_F(PaintTest, DrawsCanvasesBySortingOrderThenTheTreeInOrder) {
    // Built first but given sorting order 5, so it must still come out last.
    build(canvas(box("Top", 0, 0, 10, 10, kImage), 5, "Overlay"));
    build(canvas(box("A", 0, 0, 10, 10, kImage, box("A1", 0, 0, 5, 5, kImage)) + "," +
                 box("Off", 0, 0, 10, 10, kImage) + "," +
                 box("B", 0, 0, 10, 10,
                     R"({"type": "Image", "enabled": false}, {"type": "Text", "text": "b"})") +
                 "," +
                 box("C", 0, 0, 10, 10, R"({"type": "Image"}, {"type": "Text", "text": "c"})")));
    find("Canvas/Off")->setActive(false);
    paint();
    // Off is inactive and leaves no draw. B appears once, for its text, since its image is
    // disabled; C appears twice, its image before its text as the components are listed.
    EXPECT_EQ(painter.order(), (std::vector<std::string>{"Canvas/A", "Canvas/A/A1", "Canvas/B",
                                                         "Canvas/C", "Canvas/C", "Overlay/Top"}));
    EXPECT_EQ(painter.draws()[3].kind, RecordingPainter::Kind::Image);
    EXPECT_EQ(painter.draws()[4].kind, RecordingPainter::Kind::Text);
}

TEST_F(PaintTest, ScreenPixelsFontSizesAndTintOnAPhone) {
    canvases.setScreenSize({1080, 1920});
    build(canvas(
        box("Ok", 100, 200, 200, 100,
            R"({"type": "Image", "color": "#FF8000", "atlas": "Common", "sprite": "btn",
                         "fillMethod": "radial360", "fillAmount": 0.25}, {"type": "Button"})",
            box("Label", 0, 0, 200, 100, R"({"type": "Text", "text": "OK", "fontSize": 40})"))));
    paint();
    const auto* image = painter.find("Canvas/Ok");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->sprite.describe(), "Common/btn");
    EXPECT_EQ(image->fill, engine::ui::FillMethod::Radial360);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.25f);
    // This screen has 1.44 pixels to a canvas unit: 100 becomes 144, 200 becomes 288 and the font
    // size of 40 becomes 57.6.
    EXPECT_NEAR(image->rect.x, 144, 1e-3);
    EXPECT_NEAR(image->rect.y, 288, 1e-3);
    EXPECT_NEAR(image->rect.width, 288, 1e-3);
    EXPECT_NEAR(painter.find("Canvas/Ok/Label")->fontSize, 57.6f, 1e-3);

    // Held down: the button's image darkens, its label does not (it is on another node).
    down({144 + 10, 288 + 10});
    paint();
    Color tint = find("Canvas/Ok")->get<engine::ui::Button>()->pressedTint();
    // The tint multiplies the image's own colour, whose green is 0x80, or 128 of 255. The draw is
    // looked up afresh because paint() has cleared the recording the earlier pointer came from.
    EXPECT_NEAR(painter.find("Canvas/Ok")->color.g, 128.0f / 255.0f * tint.g, 1e-4);
    EXPECT_EQ(painter.find("Canvas/Ok/Label")->runs[0].color, Color::white());

    // Squashed, the label's font follows.
    find("Canvas/Ok")->setLocalScale({0.5f, 0.5f, 1});
    paint();
    // Half of 57.6: the scale of the parent reaches the label's font size as well as its
    // rectangle.
    EXPECT_NEAR(painter.find("Canvas/Ok/Label")->fontSize, 28.8f, 1e-3);
}

TEST_F(PaintTest, MasksClipAndDropWhatIsWhollyOutside) {
    // The view is 300 wide. Half spans 200 to 400 and is cut by the edge, so it is still drawn;
    // the boxes starting at 400 lie wholly outside.
    build(canvas(box("View", 100, 100, 300, 300, R"({"type": "RectMask"})",
                     box("Half", 200, 0, 200, 100, kImage) + "," +
                         box("Gone", 400, 0, 50, 50, kImage) + "," +
                         box("GoneText", 400, 0, 50, 50, R"({"type": "Text", "text": "x"})") + "," +
                         box("Spills", 400, 0, 50, 50,
                             R"({"type": "Text", "text": "x", "horizontalOverflow": "overflow"})") +
                         "," +
                         box("Inner", 0, 0, 150, 600, R"({"type": "RectMask"})",
                             box("Deep", 0, 0, 500, 500, kImage)))));
    paint();
    // A text allowed to run past its rectangle may still show inside the mask.
    EXPECT_EQ(painter.order(), (std::vector<std::string>{"Canvas/View/Half", "Canvas/View/Spills",
                                                         "Canvas/View/Inner/Deep"}));
    EXPECT_EQ(painter.find("Canvas/View/Half")->clip, (ScreenRect{100, 100, 300, 300}));
    // Nested masks intersect: the width of 150 comes from the inner one, while its height of 600
    // is cut to the outer one's 300.
    EXPECT_EQ(painter.find("Canvas/View/Inner/Deep")->clip, (ScreenRect{100, 100, 150, 300}));
}

TEST_F(PaintTest, SpriteSizesComeFromTheMetrics) {
    metrics.sprites["Common/coin"] = {100, 50};
    build(canvas(
        box("Coin", 0, 0, 200, 200,
            R"({"type": "Image", "atlas": "Common", "sprite": "coin", "preserveAspect": true})")));
    paint();
    // Fitted around the pivot, which is the top left here.
    EXPECT_EQ(painter.find("Canvas/Coin")->rect, (ScreenRect{0, 0, 200, 100}));

    auto* image = find("Canvas/Coin")->get<engine::ui::Image>();
    ASSERT_TRUE(image->setNativeSize());
    EXPECT_EQ(find("Canvas/Coin")->get<engine::ui::RectLayout>()->sizeDelta(), (Vec2{100, 50}));

    image->setSprite("Common", "missing");
    // Without a known size the call fails, logs the sprite's name once and leaves the layout at
    // the size set before.
    EXPECT_FALSE(image->setNativeSize());
    EXPECT_EQ(t.captured.count("Common/missing"), 1u);
    EXPECT_EQ(find("Canvas/Coin")->get<engine::ui::RectLayout>()->sizeDelta(), (Vec2{100, 50}));
}

// Stands in for the drawing layer's font code: one 10-pixel quad per character from the
// text's left edge, a line per '\n', then the text's hook.
struct GlyphPainter : engine::ui::UiPainter {
    std::vector<GlyphMesh> meshes;
    void image(const engine::ui::ImageDraw&) override {}
    void text(const engine::ui::TextDraw& d) override {
        GlyphMesh mesh;
        // Starts with one empty line, so that back() below is valid from the first character on.
        mesh.lines.emplace_back();
        for (size_t run = 0; run < d.runs.size(); ++run) {
            for (char ch : d.runs[run].text) {
                // A line break opens a new line and gets no quad of its own, so it does not shift
                // the glyph indices.
                if (ch == '\n') {
                    mesh.lines.emplace_back();
                    continue;
                }
                // The line carries over from one run to the next, so x depends on the quads
                // already in the line and not on the position within the run.
                auto& line = mesh.lines.back();
                float x = d.rect.x + 10 * static_cast<float>(line.quads.size());
                float y = d.rect.y + 20 * static_cast<float>(mesh.lines.size() - 1);
                engine::ui::GlyphQuad q;
                q.codepoint = static_cast<char32_t>(ch);
                q.run = run;
                // Corners go round from the top left: top right, bottom right, bottom left. The
                // checks on corners 0, 1 and 2 depend on this order.
                q.corners = {{{{x, y}, {0, 0}, d.runs[run].color},
                              {{x + 10, y}, {1, 0}, d.runs[run].color},
                              {{x + 10, y + 20}, {1, 1}, d.runs[run].color},
                              {{x, y + 20}, {0, 1}, d.runs[run].color}}};
                line.quads.push_back(q);
            }
        }
        // The hook needs the finished quads, and its changes must be in the mesh before that is
        // moved into the list.
        d.applyGlyphHook(mesh);
        meshes.push_back(std::move(mesh));
    }
};

TEST_F(PaintTest, GlyphHookMovesQuadsLineByLine) {
    canvases.setScreenSize({1500, 2668});  // two pixels per unit
    build(canvas(box("Title", 0, 0, 300, 100,
                     R"({"type": "Text", "text": "ab\n<color=#FF0000>cde</color>"})") +
                 "," + box("Plain", 0, 0, 300, 100, R"({"type": "Text", "text": "xy"})")));
    // Letter spacing of 3 canvas units: each glyph moves by its index in its line.
    find("Canvas/Title")->get<engine::ui::Text>()->setGlyphHook([](GlyphMesh& mesh) {
        for (auto& line : mesh.lines) {
            for (size_t i = 0; i < line.quads.size(); ++i) {
                // Quad positions are in screen pixels, so the spacing in canvas units is
                // multiplied by the pixels per unit.
                line.quads[i].move({3 * mesh.pixelsPerUnit * static_cast<float>(i), 0});
            }
        }
    });
    GlyphPainter glyphs;
    engine::ui::paintCanvases(canvases, glyphs);
    ASSERT_EQ(glyphs.meshes.size(), 2u);
    const GlyphMesh& title = glyphs.meshes[0];
    ASSERT_EQ(title.lines.size(), 2u);
    ASSERT_EQ(title.lines[1].quads.size(), 3u);
    // The third glyph of the second line starts at x 20 and moves by 3 * 2 * 2 = 12. Its index
    // counts from the start of its line; over the whole text it would be 4, and the move 24. The
    // hook moves positions and leaves uv and colour as they were.
    const auto& e = title.lines[1].quads[2];
    EXPECT_EQ(e.codepoint, U'e');
    EXPECT_EQ(e.corners[0].position, (Vec2{20 + 12, 20}));
    EXPECT_EQ(e.corners[2].position, (Vec2{30 + 12, 40}));
    EXPECT_EQ(e.corners[2].uv, (Vec2{1, 1}));
    EXPECT_EQ(e.corners[1].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(title.lines[0].quads[1].corners[0].position, (Vec2{10 + 6, 0}));
    // A text without a hook keeps the font code's layout.
    EXPECT_EQ(glyphs.meshes[1].lines[0].quads[1].corners[0].position, (Vec2{10, 0}));
}

TEST_F(PaintTest, TextMeasuresThroughTheMetrics) {
    build(canvas(box("T", 0, 0, 10, 10, R"({"type": "Text", "text": "<color=#FF0000>abcd</color>",
                                             "fontSize": 20, "lineSpacing": 1.5})")));
    auto size = find("Canvas/T")->get<engine::ui::Text>()->preferredSize();
    ASSERT_TRUE(size);
    // Four characters at 20 / 2 give 40, and 20 * 1.5 gives 30.
    EXPECT_EQ(*size, (Vec2{40, 30})) << "measured without the tags";
    // With no metrics there is nothing to measure with, and the size comes back empty instead of
    // as zero.
    canvases.setMetrics(nullptr);
    EXPECT_FALSE(find("Canvas/T")->get<engine::ui::Text>()->preferredSize());
}

}  // namespace
