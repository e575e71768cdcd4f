/*
 * Checks how global parameters, stored as text, are read back as text or as whole numbers. Most
 * cases put rows straight into Conf::Global, and the last one loads them from JSON. Int answers 0
 * and logs an error when the text cannot be converted or the row is absent, while Text returns
 * what is stored without logging.
 */
#include "game/config/global_params.h"

#include <string>

#include <gtest/gtest.h>

#include "config_fixture.h"
#include "game/config/conf.h"

namespace {

using ServerBase::Config::Conf;

class GlobalParamsTest : public config_test::ConfigTest {
  protected:
    // Adds the row or overwrites it. Inside this class the name hides the fixture's settings store
    // member.
    void store(int id, const std::string& value) {
        Conf::Global[id].ID = id;
        Conf::Global[id].value = value;
    }
};

struct Conversion {
    const char* text;
    int number;
    bool valid;
};

TEST_F(GlobalParamsTest, IntConvertsWholeNumbersAndRejectsTheRest) {
    // 2147483647 is the largest 32-bit int; one more is rejected, neither wrapped nor clamped.
    // Outer spaces and a single sign are accepted, inner spaces and trailing letters are not.
    const Conversion cases[] = {
        {"25", 25, true},    {"0", 0, true},      {"-3", -3, true},
        {"+4", 4, true},     {"  60 ", 60, true}, {"2147483647", 2147483647, true},
        {"abc", 0, false},   {"", 0, false},      {"1.5", 0, false},
        {"12abc", 0, false}, {"+-1", 0, false},   {"2147483648", 0, false},
        {"1 000", 0, false},
    };
    for (const Conversion& c : cases) {
        SCOPED_TRACE(std::string("value \"") + c.text + "\"");
        // The cases share one log, so without this the errors of earlier cases would be counted
        // again.
        captured.clear();
        store(GlobalParamId::VideoCoins, c.text);

        EXPECT_EQ(GlobalParams::Int(GlobalParamId::VideoCoins), c.number);
        if (c.valid) {
            EXPECT_TRUE(captured.lines().empty());
        } else {
            ASSERT_EQ(captured.lines().size(), 1u);
            EXPECT_EQ(captured.lines()[0].level, engine::LogLevel::Error);
            EXPECT_EQ(captured.lines()[0].text, std::string("global parameter 3 is \"") + c.text +
                                                    "\", not a whole number; using 0");
        }
        // The text itself is shown as stored.
        EXPECT_EQ(GlobalParams::Text(GlobalParamId::VideoCoins), c.text);
    }
}

TEST_F(GlobalParamsTest, AbsentParameterIsEmptyTextAndZeroWithAnError) {
    // Another row is present, so the table is not empty and just the requested ID is missing.
    store(GlobalParamId::MaxEnergy, "30");

    EXPECT_EQ(GlobalParams::Text(GlobalParamId::StartCoins), "");
    EXPECT_TRUE(captured.lines().empty());

    EXPECT_EQ(GlobalParams::Int(GlobalParamId::StartCoins), 0);
    ASSERT_EQ(errorLines(), 1u);
    EXPECT_TRUE(captured.contains("global parameter 2 is missing"));
}

TEST_F(GlobalParamsTest, ReadsWhatTheTableLoaded) {
    writeTable("Global", R"([{"ID": 12, "value": "300"}, {"ID": 14, "value": "abc"}])");
    ASSERT_TRUE(Conf::ReadConfig(resources, "Global", Conf::Global));

    EXPECT_EQ(GlobalParams::Int(GlobalParamId::SecondsPerEnergy), 300);
    // Text such as "abc" loads without trouble, since the column holds text; the failure appears
    // when Int converts it.
    EXPECT_EQ(GlobalParams::Int(GlobalParamId::FreeDialWaitSeconds), 0);
    EXPECT_TRUE(captured.contains("global parameter 14 is \"abc\""));
}

}  // namespace
