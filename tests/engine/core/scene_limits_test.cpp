/*
 * Feeds object entries, templates and whole files with numbers, nesting or syntax the engine
 * refuses, and checks that the refused part builds no node and leaves its report. Each test works
 * in a fresh TestWorld and compares the nodes found there with the captured log lines and, in most
 * tests, the bad-data count. Single numbers run through one parameterized test over a table;
 * refused children, templates, deep chains and malformed files have tests of their own.
 */
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../test_world.h"
#include "engine/core/scene_builder.h"

namespace {

using testing_support::TestWorld;

// One row of the table. The entry is the JSON text of a single object, and the report is only the
// start of the expected log line, so a row may leave out the end of the message.
struct LimitCase {
    const char* title;
    const char* entry;
    const char* report;  // nullptr: the entry is built
};

// GoogleTest finds this by argument-dependent lookup and shows the title of a failing row; without
// it the row would appear as raw bytes.
void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.title;
}

struct SceneLimitsTest : ::testing::TestWithParam<LimitCase> {
    TestWorld t;
};

// Numbers are judged before anything is made: a refused entry leaves no node behind and
// one line naming the file, the object and the value.
TEST_P(SceneLimitsTest, RefusesNumbersBeyondTheWorldWithOneLine) {
    const LimitCase& c = GetParam();
    size_t badBefore = t.resources.badDataCount();
    engine::Node* built =
        t.world->instantiate(nlohmann::json::parse(c.entry), nullptr, "Scenes/Test.json");
    if (!c.report) {
        EXPECT_NE(built, nullptr);
        EXPECT_TRUE(t.captured.lines().empty());
        EXPECT_EQ(t.resources.badDataCount(), badBefore);
        return;
    }
    EXPECT_EQ(built, nullptr);
    EXPECT_EQ(t.world->find("Far"), nullptr);
    EXPECT_TRUE(t.world->roots().empty());
    ASSERT_EQ(t.captured.lines().size(), 1u);
    // Searching from position 0 backwards can only match at the start, so a result of 0 means that
    // the line begins with the report.
    EXPECT_EQ(t.captured.lines()[0].text.rfind(c.report, 0), 0u) << t.captured.lines()[0].text;
    EXPECT_EQ(t.resources.badDataCount(), badBefore + 1);
}

// The first row sits on the bounds themselves, with both signs, and must be built: 10000 for
// position, 36000 for rotation, 1000 for scale. The others each pass one bound, the closest by
// half a unit. Titles become test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Scene, SceneLimitsTest,
    ::testing::Values(
        LimitCase{"AtTheBound",
                  R"({"name": "Far", "position": [10000, -10000, 5], "rotation": 36000,
            "scale": [1000, -1000]})",
                  nullptr},
        LimitCase{"PositionHuge", R"({"name": "Far", "position": [1e308, 0]})",
                  R"(Scenes/Test.json: Far: "position" holds 1e+308, beyond the limit of 10000)"},
        LimitCase{"PositionJustOut", R"({"name": "Far", "position": [0, -10000.5]})",
                  R"(Scenes/Test.json: Far: "position" holds -10000.5)"},
        LimitCase{"DepthHuge", R"({"name": "Far", "position": [0, 0, 1e30]})",
                  R"(Scenes/Test.json: Far: "position" holds 1e+30)"},
        LimitCase{"RotationHuge", R"({"name": "Far", "rotation": -1e20})",
                  R"(Scenes/Test.json: Far: "rotation" holds -1e+20)"},
        LimitCase{"ScaleNumberHuge", R"({"name": "Far", "scale": 1e9})",
                  R"(Scenes/Test.json: Far: "scale" holds 1000000000)"},
        LimitCase{"ScaleListHuge", R"({"name": "Far", "scale": [1, 1e39]})",
                  R"(Scenes/Test.json: Far: "scale" holds 1e+39)"}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return info.param.title; });

TEST(SceneLimits, ABadChildIsLeftOutWithItsPathAndItsParentStays) {
    TestWorld t;
    auto data = nlohmann::json::parse(
        R"({"name": "Root", "children": [{"name": "Far", "position": [2e4, 0],
            "children": [{"name": "Below"}]}, {"name": "Near"}]})");
    engine::Node* root = t.world->instantiate(data, nullptr, "Scenes/Test.json");
    ASSERT_NE(root, nullptr);
    // Far is refused at 20000 and takes its child Below with it, which leaves Near alone under
    // Root. Below adds nothing to the bad-data count.
    EXPECT_EQ(root->childCount(), 1u);
    EXPECT_NE(t.world->find("Root/Near"), nullptr);
    EXPECT_TRUE(t.captured.contains("Scenes/Test.json: Root/Far: \"position\" holds 20000"));
    EXPECT_EQ(t.resources.badDataCount(), 1u);
}

TEST(SceneLimits, TemplateNumbersAreJudgedInTheTemplateFile) {
    TestWorld t;
    t.assets.write("Prefabs/Far.json", R"({"name": "Far", "position": [1e300, 1]})");
    EXPECT_EQ(t.world->instantiate("Prefabs/Far"), nullptr);
    EXPECT_TRUE(t.captured.contains("Prefabs/Far: Far: \"position\" holds 1e+300"));
    EXPECT_TRUE(t.world->roots().empty());
}

// A chain of `depth` objects, each the only child of the one before.
nlohmann::json Chain(int depth) {
    // Builds from the innermost object outwards in a loop, moving each finished part into its
    // parent instead of copying it. Chain(2) gives N, N, Leaf, so depth counts the steps down and
    // there is one object more than that.
    nlohmann::json leaf = {{"name", "Leaf"}};
    for (int i = 0; i < depth; ++i) {
        nlohmann::json parent = {{"name", "N"}, {"children", nlohmann::json::array()}};
        parent["children"].push_back(std::move(leaf));
        leaf = std::move(parent);
    }
    return leaf;
}

// Follows first children only, which is enough for a chain. It counts steps as Chain does, so a
// lone node gives 0; the node must not be null.
int Depth(const engine::Node* n) {
    int d = 0;
    while (n->childCount() > 0) {
        n = n->child(0);
        ++d;
    }
    return d;
}

TEST(SceneLimits, NestingStopsAtTheLimitWithOneLine) {
    constexpr int limit = engine::SceneBuilder::kMaxNesting;
    for (int depth : {limit, limit + 1, 5000}) {
        TestWorld t;
        engine::Node* root = t.world->instantiate(Chain(depth), nullptr, "Scenes/Deep.json");
        ASSERT_NE(root, nullptr) << depth;
        if (depth == limit) {
            EXPECT_EQ(Depth(root), limit);
            EXPECT_TRUE(t.captured.lines().empty());
            continue;
        }
        EXPECT_EQ(Depth(root), limit) << depth;
        // The 64 is written out here while limit comes from kMaxNesting, so a change to the
        // constant means looking at this text too. The line comes once even for 5000 levels.
        EXPECT_EQ(t.captured.count("objects nest deeper than 64 levels"), 1u) << depth;
        EXPECT_TRUE(t.captured.contains("Scenes/Deep.json: N/N/N/")) << depth;
    }
}

TEST(SceneLimits, MalformedAndOverflowingJsonIsALoadErrorNotAThrow) {
    TestWorld t;
    // 1e999 is well-formed JSON, but a double ends near 1.8e308, so the parser fails on the number
    // and not on the syntax. In the second line of the text the number starts after 15 characters,
    // hence column 16 below.
    t.assets.write("Scenes/Big.json", "{\"objects\": [\n  {\"rotation\": 1e999}\n]}");
    t.assets.write("Scenes/Cut.json", "{\"objects\": [");
    EXPECT_FALSE(t.resources.loadJson("Scenes/Big"));
    EXPECT_FALSE(t.resources.loadJson("Scenes/Cut"));
    ASSERT_EQ(t.captured.lines().size(), 2u);
    EXPECT_NE(t.captured.lines()[0].text.find(
                  "malformed JSON in resource \"Scenes/Big\" at line 2, column 16:"),
              std::string::npos)
        << t.captured.lines()[0].text;
    EXPECT_NE(t.captured.lines()[0].text.find("number overflow parsing '1e999'"),
              std::string::npos);
    EXPECT_NE(t.captured.lines()[1].text.find("malformed JSON in resource \"Scenes/Cut\""),
              std::string::npos);
    EXPECT_EQ(t.resources.badDataCount(), 2u);
    // The scene load reports it and builds nothing.
    EXPECT_FALSE(t.world->loadSceneNow("Big"));
    EXPECT_TRUE(t.world->roots().empty());
}

}  // namespace
