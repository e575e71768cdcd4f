#include "engine/core/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Both ways of writing a number must read back as the very same bits: a recorded script
// replays the same strokes only if every time and position survives the text.
struct Way {
    const char* name;
    void (*writeDouble)(std::string&, double);
    void (*writeFloat)(std::string&, float);
};

const Way kWays[] = {
    {"to_chars", [](std::string& o, double v) { engine::appendShortest(o, v); },
     [](std::string& o, float v) { engine::appendShortest(o, v); }},
    {"printf", [](std::string& o, double v) { engine::appendShortestPrinted(o, v); },
     [](std::string& o, float v) { engine::appendShortestPrinted(o, v); }},
};

TEST(NumberText, EveryWayReadsBackExactly) {
    const double doubles[] = {0.1,   1e-7,   1.0 / 3, 123456.5, -0.0, 7.0 / 60 + 1e-12,
                              1e300, 5e-324, -2.5,    100000.0};
    const float floats[] = {0.1f, 1e-7f, 1.0f / 3, 9999.99f, -2.3035231f, -0.0f, 3.4e38f, 1e-45f};
    for (const Way& way : kWays) {
        for (double v : doubles) {
            std::string text;
            way.writeDouble(text, v);
            double back = std::strtod(text.c_str(), nullptr);
            EXPECT_EQ(back, v) << way.name << ": " << text;
            EXPECT_EQ(std::signbit(back), std::signbit(v)) << way.name << ": " << text;
        }
        for (float v : floats) {
            std::string text;
            way.writeFloat(text, v);
            float back = std::strtof(text.c_str(), nullptr);
            EXPECT_EQ(back, v) << way.name << ": " << text;
            EXPECT_EQ(std::signbit(back), std::signbit(v)) << way.name << ": " << text;
        }
    }
}

// Shortest means no digits beyond those needed: 0.1 is written as "0.1", not as the 17
// digits of the double nearest to it.
TEST(NumberText, WritesNoMoreDigitsThanNeeded) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{0.1, "0.1"}, {0.5, "0.5"}, {-2.5, "-2.5"}, {123456.5, "123456.5"}, {3, "3"}};
    for (const Way& way : kWays) {
        for (const auto& c : cases) {
            std::string text;
            way.writeDouble(text, c.value);
            EXPECT_EQ(text, c.text) << way.name;
        }
        std::string text;
        way.writeFloat(text, 0.1f);
        EXPECT_EQ(text, "0.1") << way.name << ": a float is not widened before writing";
    }
}

}  // namespace
