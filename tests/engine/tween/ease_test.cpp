/*
 * Checks the easing curves as pure functions from progress to eased value, and the lookup between
 * curves and their names. Exact comparison is used at the two ends, where a tween must land on its
 * target, and a tolerance in between.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/tween/ease.h"

namespace {

using engine::tween::applyEase;
using engine::tween::Ease;

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    // Walks the enum by number, so it relies on the values being consecutive from 0 with Step as
    // the last; a curve added after Step would go unchecked.
    for (int i = 0; i <= static_cast<int>(Ease::Step); ++i) {
        auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(engine::tween::easeName(ease)));
        EXPECT_EQ(applyEase(ease, 0), 0.0f);
        EXPECT_EQ(applyEase(ease, 1), 1.0f);
        // Progress outside 0..1 is held at the ends.
        EXPECT_EQ(applyEase(ease, -0.5f), 0.0f);
        EXPECT_EQ(applyEase(ease, 1.5f), 1.0f);
        EXPECT_EQ(engine::tween::easeFromName(engine::tween::easeName(ease)), ease);
    }
}

TEST(Ease, MidpointsFollowTheirCurves) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // InOutQuad shows both halves: 2 * 0.25 * 0.25 = 0.125 going in, and by symmetry 1 - 0.125 =
    // 0.875 at 0.75. Step still gives 0 at 0.99, as it jumps only at the end.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutSine, 0.5f, 0.5f},      {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::Step, 0.99f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(engine::tween::easeName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(applyEase(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(Ease, BackCurvesOvershootOnTheirSide) {
    // The extremes are searched for in steps of 0.01 rather than computed, hence the wide
    // tolerance.
    float highest = 0, lowest = 0;
    for (int i = 1; i < 100; ++i) {
        float t = static_cast<float>(i) / 100;
        highest = std::max(highest, applyEase(Ease::OutBack, t));
        lowest = std::min(lowest, applyEase(Ease::InBack, t));
    }
    EXPECT_NEAR(highest, 1.1f, 0.01f);
    EXPECT_NEAR(lowest, -0.1f, 0.01f);
}

TEST(Ease, NamesAreReadWithoutRegardToCase) {
    EXPECT_EQ(engine::tween::easeFromName("outBack"), Ease::OutBack);
    EXPECT_EQ(engine::tween::easeFromName("inoutsine"), Ease::InOutSine);
    EXPECT_EQ(engine::tween::easeFromName("sideways"), std::nullopt);
}

}  // namespace
