#include "engine/render/letterbox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::Vec2;
using engine::input::PointerAction;
using engine::render::ContentPoint;
using engine::render::fitWindow;
using engine::render::letterbox;
using engine::render::PixelRect;
using engine::render::PointerGate;
using engine::render::windowToContent;

constexpr int kW = 750;  // a portrait layout's reference size
constexpr int kH = 1334;

struct LetterboxCase {
    const char* what;
    int width, height;
    PixelRect expected;
};

TEST(Letterbox, LargestRectangleOfTheContentsAspectCentred) {
    const std::vector<LetterboxCase> cases = {
        {"exact fit", 750, 1334, {0, 0, 750, 1334}},
        {"exact fit at twice the pixels", 1500, 2668, {0, 0, 1500, 2668}},
        // 700 * 750 / 1334 = 393.55: the nearest whole width, the rest split either side.
        {"wide window: bars left and right", 1200, 700, {403, 0, 394, 700}},
        {"landscape full-HD", 1920, 1080, {656, 0, 607, 1080}},
        // 500 * 1334 / 750 = 889.33.
        {"tall window: bars above and below", 500, 1200, {0, 155, 500, 889}},
        {"within a pixel of the fit: no sliver of bar", 750, 1333, {0, 0, 750, 1333}},
        {"a pixel and a half off: a bar", 752, 1334, {1, 0, 750, 1334}},
        {"tiny window keeps a pixel", 3, 1, {1, 0, 1, 1}},
        {"no area", 0, 700, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        PixelRect got = letterbox(c.width, c.height, kW, kH);
        EXPECT_EQ(got, c.expected)
            << c.what << ": got " << got.x << "," << got.y << " " << got.w << "x" << got.h;
        if (c.width > 0 && c.height > 0) {
            EXPECT_LE(got.x + got.w, c.width) << c.what;
            EXPECT_LE(got.y + got.h, c.height) << c.what;
        }
    }
    EXPECT_EQ(letterbox(640, 480, 0, 0), (PixelRect{0, 0, 640, 480})) << "no aspect to keep";
}

TEST(Letterbox, KeepsTheAspectWithinAPixelAtEverySize) {
    for (int w = 100; w <= 2000; w += 37) {
        for (int h = 100; h <= 2000; h += 41) {
            PixelRect r = letterbox(w, h, kW, kH);
            ASSERT_TRUE(r.w == w || r.h == h) << w << "x" << h << " touches neither side";
            // Off by no more than a pixel on the side that was computed.
            double exactW = static_cast<double>(r.h) * kW / kH;
            double exactH = static_cast<double>(r.w) * kH / kW;
            ASSERT_TRUE(std::abs(r.w - exactW) <= 1.0 || std::abs(r.h - exactH) <= 1.0)
                << w << "x" << h;
            // And every window a first fit opens at shows no bars.
            PixelRect first = fitWindow({0, 0, w, h}, kW, kH, 0.9);
            ASSERT_EQ(letterbox(first.w, first.h, kW, kH), (PixelRect{0, 0, first.w, first.h}))
                << "first window for " << w << "x" << h;
            ASSERT_LE(std::abs((w - r.w) - 2 * r.x), 1) << "centred across at " << w << "x" << h;
            ASSERT_LE(std::abs((h - r.h) - 2 * r.y), 1) << "centred down at " << w << "x" << h;
        }
    }
}

struct DisplayCase {
    const char* what;
    PixelRect usable;
    PixelRect expected;
};

TEST(Letterbox, FirstWindowTakesNinetyPercentOfTheUsableHeight) {
    const std::vector<DisplayCase> cases = {
        // 0.9 * 1040 = 936 high, 936 * 750 / 1334 = 526 wide.
        {"full-HD under a 40 px panel", {0, 0, 1920, 1040}, {697, 52, 526, 936}},
        {"second display to the right", {1920, 0, 2560, 1440}, {2835, 72, 729, 1296}},
        {"panel on top", {0, 32, 1366, 736}, {497, 69, 372, 662}},
        // A portrait strip narrower than the layout: the width runs out first.
        {"narrow display", {0, 0, 400, 2000}, {20, 680, 360, 640}},
        {"nothing usable", {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        PixelRect got = fitWindow(c.usable, kW, kH, 0.9);
        EXPECT_EQ(got, c.expected)
            << c.what << ": got " << got.x << "," << got.y << " " << got.w << "x" << got.h;
        if (c.usable.w > 0) {
            EXPECT_GE(got.x, c.usable.x) << c.what;
            EXPECT_GE(got.y, c.usable.y) << c.what;
            EXPECT_LE(got.x + got.w, c.usable.x + c.usable.w) << c.what;
            EXPECT_LE(got.y + got.h, c.usable.y + c.usable.h) << c.what;
        }
    }
    EXPECT_EQ(fitWindow({0, 0, 1000, 500}, kW, kH, 3.0), (PixelRect{359, 0, 281, 500}))
        << "a fraction above one still fits the display";
}

struct PointerCase {
    const char* what;
    Vec2 point;       // window coordinates
    Vec2 windowSize;  // window coordinates
    Vec2 pixelSize;   // the same window in pixels
    Vec2 expected;    // content pixels
    bool inside;
};

TEST(Letterbox, PointerLandsWhereItIsDrawn) {
    auto content = [](Vec2 pixels) {
        return letterbox(static_cast<int>(pixels.x), static_cast<int>(pixels.y), kW, kH);
    };
    const std::vector<PointerCase> cases = {
        {"exact fit", {375, 667}, {750, 1334}, {750, 1334}, {375, 667}, true},
        // Content 394 x 700 at x 403: its middle is 403 + 197 across.
        {"wide window, middle", {600, 350}, {1200, 700}, {1200, 700}, {197, 350}, true},
        {"wide window, content's top left", {403, 0}, {1200, 700}, {1200, 700}, {0, 0}, true},
        {"wide window, left bar", {100, 350}, {1200, 700}, {1200, 700}, {0, 350}, false},
        {"wide window, right bar", {1100, 20}, {1200, 700}, {1200, 700}, {394, 20}, false},
        // Content 500 x 889 at y 155.
        {"tall window, bottom bar", {250, 1150}, {500, 1200}, {500, 1200}, {250, 889}, false},
        {"tall window, inside", {250, 200}, {500, 1200}, {500, 1200}, {250, 45}, true},
        // Twice the pixels of the window's coordinates: 600 x 350 points is the middle of
        // 2400 x 1400 pixels, content 787 x 1400 at x 806.
        {"high density, middle", {600, 350}, {1200, 700}, {2400, 1400}, {394, 700}, true},
        {"high density, left bar", {300, 350}, {1200, 700}, {2400, 1400}, {0, 700}, false},
        {"outside the window", {-50, -50}, {750, 1334}, {750, 1334}, {0, 0}, false},
    };
    for (const auto& c : cases) {
        ContentPoint got =
            windowToContent(c.point, c.windowSize, c.pixelSize, content(c.pixelSize));
        EXPECT_NEAR(got.position.x, c.expected.x, 0.51f) << c.what;
        EXPECT_NEAR(got.position.y, c.expected.y, 0.51f) << c.what;
        EXPECT_EQ(got.inside, c.inside) << c.what;
    }
}

TEST(Letterbox, APressInABarIsDroppedAndOneThatLeavesTheContentIsPinned) {
    auto in = [](float x, float y) { return ContentPoint{{x, y}, true}; };
    auto bar = [](float x, float y) { return ContentPoint{{x, y}, false}; };
    struct Step {
        PointerAction action;
        ContentPoint point;
        bool handedOn;
    };
    const std::vector<Step> steps = {
        {PointerAction::Move, bar(0, 10), false},  // hovering over a bar: nothing
        {PointerAction::Move, in(5, 10), true},
        {PointerAction::Down, bar(0, 10), false},  // a press in the bar is nobody's...
        {PointerAction::Move, in(5, 10), true},    // (the pointer still moves over content)
        {PointerAction::Up, in(5, 10), false},     // ...nor is its release
        {PointerAction::Down, in(5, 10), true},    // a stroke starts in the content,
        {PointerAction::Move, bar(0, 12), true},   // wanders into a bar, pinned to the edge,
        {PointerAction::Up, bar(0, 14), true},     // and ends there
        {PointerAction::Up, in(5, 10), false},     // a release with nothing pressed
    };
    PointerGate gate;
    for (size_t i = 0; i < steps.size(); ++i) {
        auto got = gate.filter(steps[i].action, steps[i].point);
        EXPECT_EQ(got.has_value(), steps[i].handedOn) << "step " << i;
        if (got) {
            EXPECT_EQ(*got, steps[i].point.position) << "step " << i;
        }
    }
}

}  // namespace
