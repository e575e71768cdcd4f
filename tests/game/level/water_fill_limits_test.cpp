/*
 * Feeds WaterFill::configure small JSON entries and checks that absurd counts, sizes and positions
 * are refused. A row without a report must be taken; any other must throw a message that starts
 * with its report and leave the fill at its starting values.
 */
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/level/water_fill.h"

namespace {

struct FillCase {
    const char* title;
    const char* fields;
    const char* report;  // nullptr: taken
};

// GoogleTest finds this overload through the argument's type and prints the title instead of the
// struct's raw bytes.
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.title;
}

class WaterFillLimitsTest : public ::testing::TestWithParam<FillCase> {};

// A refused entry names the field and the value, and changes nothing of the fill.
TEST_P(WaterFillLimitsTest, RefusesAbsurdWaterAndKeepsWhatItHad) {
    const FillCase& c = GetParam();
    WaterFill fill;
    auto data = nlohmann::json::parse(c.fields);
    if (!c.report) {
        EXPECT_NO_THROW(fill.configure(data));
        return;
    }
    try {
        fill.configure(data);
        // ADD_FAILURE does not leave the test, so the values below are still checked.
        ADD_FAILURE() << "taken";
    } catch (const std::exception& e) {
        // Searching backwards from position 0 can match only at the start, so the message may go
        // on after the report.
        EXPECT_EQ(std::string(e.what()).rfind(c.report, 0), 0u) << e.what();
    }
    // Nothing may be applied in part: TooFine has an acceptable count of 40, yet 50 must remain.
    EXPECT_EQ(fill.count, 50);
    EXPECT_EQ(fill.radius, 0.06f);
    EXPECT_EQ(fill.innerRadius, 0.83f);
    EXPECT_EQ(fill.center, (engine::Vec2{0, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    Water, WaterFillLimitsTest,
    ::testing::Values(
        FillCase{"Shipped", R"({"count": 45, "radius": 0.06, "center": [0, 0.1]})", nullptr},
        FillCase{"AtTheLimits", R"({"count": 1000, "radius": 0.01, "innerRadius": 100})", nullptr},
        FillCase{"TooMany", R"({"count": 100000, "radius": 0.001})",
                 R"("count" is 100000, outside 0 to 1000)"},
        FillCase{"TooFine", R"({"count": 40, "radius": 0.001})",
                 R"("radius" is 0.001, outside 0.01 to 100)"},
        FillCase{"Negative", R"({"count": -3})", R"("count" is -3, outside 0 to 1000)"},
        FillCase{"Fraction", R"({"count": 2.5})", R"("count" must be a whole number, not 2.5)"},
        FillCase{"CountHuge", R"({"count": 1e300})", R"("count" is 1e+300)"},
        FillCase{"CountText", R"({"count": "many"})", R"("count" must be a number)"},
        FillCase{"BubbleHuge", R"({"innerRadius": 1e30})", R"("innerRadius" is 1e+30)"},
        FillCase{"CenterFar", R"({"count": 10, "center": [0, -1e308]})",
                 R"("center" holds -1e+308, beyond the limit of 100)"}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return info.param.title; });

}  // namespace
