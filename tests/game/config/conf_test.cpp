/*
 * Checks how the game's JSON tables are loaded into `Conf`, whose tables, failure flag and last
 * error are static and so outlive a single load. Most tests write table files into scratch assets,
 * load one with `ReadConfig` or the whole set with `InitConfSettings`, then look at the rows, the
 * error state and the captured log. Two rules run through them: a row already loaded is never
 * replaced, and a table with a bad element adds none of its rows. The failure flag stays set until
 * `Conf::Reset`, so a test that loads several variants in turn has to reset between them.
 */
#include "game/config/conf.h"

#include <any>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config_fixture.h"

namespace {

using ServerBase::Config::Conf;
namespace Rows = ServerBase::Config;

using ConfTest = config_test::ConfigTest;

// One row of every table with every member set, as the exported files write them.
void WriteFullTables(const config_test::ScratchAssets& assets) {
    // Member names must match the row fields exactly. An unknown member is ignored and a missing
    // one keeps its default, so a misspelt name shows up only as a wrong value in the checks, not
    // as a load error.
    assets.write("Json/Dial.json", R"([{"ID": 1, "weight": 30, "rewardType": 3, "rewardValue": 1002,
        "picShow": "dial_pen", "dialType": 1, "singleUse": 1, "addItem": 4}])");
    assets.write("Json/Global.json", R"([{"ID": 10, "value": "30"}])");
    assets.write("Json/Item.json", R"([{"ID": 1002, "itemType": 1, "itemPrice": 800, "buff": 20,
        "pencilColor": "FF8800", "showIcon": "icon_orange", "gameIcon": "pen_orange",
        "decorationType": 0, "ink": "ink_orange", "inkBar": "bar_orange", "getType": 1,
        "showText": "橙色铅笔", "showEnglishText": "Orange pencil"}])");
    assets.write("Json/Language.json", R"([{"ID": 10001, "Chinese": "开始", "English": "Start"}])");
    assets.write("Json/Level.json",
                 R"([{"ID": 3, "levelName": "第三关", "levelEnglishName": "Three",
        "levelType": 2, "fromSection": 1, "levelStar": 3, "golden1": 10, "golden2": 20,
        "golden3": 30, "coefficient": 120, "levelGoal": 80, "oneStar": 1, "twoStar": 40,
        "threeStar": 70}])");
    assets.write("Json/Section.json", R"([{"ID": 2, "unlock": 15, "icon": "section_2"}])");
    assets.write("Json/Sign.json",
                 R"([{"ID": 5, "textShow": "金币x50", "textShowEnglish": "Coins x50",
        "dayText": "第5天", "dayTextEnglish": "Day 5", "rewardType": 1, "rewardValue": 50,
        "picShow": "sign_coin", "loopType": 2}])");
}

TEST_F(ConfTest, EveryMemberReachesItsField) {
    WriteFullTables(assets);
    // The whole set has to be written first, because a missing table counts as a failure.
    ASSERT_TRUE(Conf::InitConfSettings(resources)) << Conf::LastError();

    const Rows::Dial& dial = Conf::Dial.at(1);
    EXPECT_EQ(dial.weight, 30);
    EXPECT_EQ(dial.rewardType, 3);
    EXPECT_EQ(dial.rewardValue, 1002);
    EXPECT_EQ(dial.picShow, "dial_pen");
    EXPECT_EQ(dial.dialType, 1);
    EXPECT_EQ(dial.singleUse, 1);
    EXPECT_EQ(dial.addItem, 4);

    EXPECT_EQ(Conf::Global.at(10).value, "30");

    const Rows::Item& item = Conf::Item.at(1002);
    EXPECT_EQ(item.itemType, 1);
    EXPECT_EQ(item.itemPrice, 800);
    EXPECT_EQ(item.buff, 20);
    EXPECT_EQ(item.pencilColor, "FF8800");
    EXPECT_EQ(item.showIcon, "icon_orange");
    EXPECT_EQ(item.gameIcon, "pen_orange");
    EXPECT_EQ(item.decorationType, 0);
    EXPECT_EQ(item.ink, "ink_orange");
    EXPECT_EQ(item.inkBar, "bar_orange");
    EXPECT_EQ(item.getType, 1);
    EXPECT_EQ(item.showText, "橙色铅笔");
    EXPECT_EQ(item.showEnglishText, "Orange pencil");

    EXPECT_EQ(Conf::Language.at(10001).Chinese, "开始");
    EXPECT_EQ(Conf::Language.at(10001).English, "Start");

    const Rows::Level& level = Conf::Level.at(3);
    EXPECT_EQ(level.levelName, "第三关");
    EXPECT_EQ(level.levelEnglishName, "Three");
    EXPECT_EQ(level.levelType, 2);
    EXPECT_EQ(level.fromSection, 1);
    EXPECT_EQ(level.levelStar, 3);
    EXPECT_EQ(level.golden1, 10);
    EXPECT_EQ(level.golden2, 20);
    EXPECT_EQ(level.golden3, 30);
    EXPECT_EQ(level.coefficient, 120);
    EXPECT_EQ(level.levelGoal, 80);
    EXPECT_EQ(level.oneStar, 1);
    EXPECT_EQ(level.twoStar, 40);
    EXPECT_EQ(level.threeStar, 70);

    EXPECT_EQ(Conf::Section.at(2).unlock, 15);
    EXPECT_EQ(Conf::Section.at(2).icon, "section_2");

    const Rows::Sign& sign = Conf::Sign.at(5);
    EXPECT_EQ(sign.textShow, "金币x50");
    EXPECT_EQ(sign.textShowEnglish, "Coins x50");
    EXPECT_EQ(sign.dayText, "第5天");
    EXPECT_EQ(sign.dayTextEnglish, "Day 5");
    EXPECT_EQ(sign.rewardType, 1);
    EXPECT_EQ(sign.rewardValue, 50);
    EXPECT_EQ(sign.picShow, "sign_coin");
    EXPECT_EQ(sign.loopType, 2);

    // `GetKey` returns a `std::any`, and `any_cast` throws unless the type matches exactly, so
    // this also checks that the key is stored as an `int`.
    EXPECT_EQ(std::any_cast<int>(sign.GetKey()), 5);
    // Called through the base type, the key must still be that of the actual row.
    const Rows::IConfigBase& base = level;
    EXPECT_EQ(std::any_cast<int>(base.GetKey()), 3);
    EXPECT_FALSE(Conf::LoadFailed());
    EXPECT_EQ(errorLines(), 0u);
}

TEST_F(ConfTest, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    writeTable("Item",
               R"([{"ID": 4, "itemPrice": 50, "comment": "added later", "extra": [1, 2]}])");
    ASSERT_TRUE(Conf::ReadConfig(resources, "Item", Conf::Item)) << Conf::LastError();

    const Rows::Item& item = Conf::Item.at(4);
    EXPECT_EQ(item.itemPrice, 50);
    // A member missing from the row leaves the field at its default and is no error; "ID" is the
    // exception, as the "NoId" failure case shows.
    EXPECT_EQ(item.buff, 0);
    EXPECT_EQ(item.showText, "");
    EXPECT_FALSE(Conf::LoadFailed());
}

TEST_F(ConfTest, FirstRowWithAnIdWins) {
    writeTable("Item", R"([
        {"ID": 7, "showText": "first"},
        {"ID": 8, "showText": "other"},
        {"ID": 7, "showText": "second"}
    ])");
    ASSERT_TRUE(Conf::ReadConfig(resources, "Item", Conf::Item));

    // Three rows but two IDs: the second row with ID 7 is dropped without an error or a log line.
    ASSERT_EQ(Conf::Item.size(), 2u);
    EXPECT_EQ(Conf::Item.at(7).showText, "first");
    EXPECT_FALSE(Conf::LoadFailed());
    EXPECT_EQ(errorLines(), 0u);
}

TEST_F(ConfTest, RealLineBreaksAndTabsAreDroppedEscapedOnesStay) {
    // The file holds a real line feed, CR LF and a tab inside strings, then the escapes.
    writeTable("Language",
               "[\r\n\t{\"ID\": 1, \"Chinese\": \"上\n下\", \"English\": \"Line\r\nTwo\tEnd\"},\r\n"
               "\t{\"ID\": 2, \"Chinese\": \"上\\n下\", \"English\": \"Line\\nTwo\\tEnd\"}\r\n]");
    // JSON does not allow raw control characters inside strings, so this file loads only because
    // they are removed before parsing. An escape is two ordinary characters at that point, so it
    // survives and the parser turns it into a real line break or tab.
    ASSERT_TRUE(Conf::ReadConfig(resources, "Language", Conf::Language)) << Conf::LastError();

    EXPECT_EQ(Conf::Language.at(1).Chinese, "上下");
    // Nothing is put in place of a dropped break, not even a space, so the words on either side
    // run together.
    EXPECT_EQ(Conf::Language.at(1).English, "LineTwoEnd");
    EXPECT_EQ(Conf::Language.at(2).Chinese, "上\n下");
    EXPECT_EQ(Conf::Language.at(2).English, "Line\nTwo\tEnd");
}

TEST_F(ConfTest, EmptyArrayGivesEmptyTable) {
    writeTable("Sign", " [ ] ");
    // A table without rows is a success, unlike an empty file, which is not valid JSON.
    EXPECT_TRUE(Conf::ReadConfig(resources, "Sign", Conf::Sign));
    EXPECT_TRUE(Conf::Sign.empty());
    EXPECT_FALSE(Conf::LoadFailed());
}

TEST_F(ConfTest, LoadingAgainOnlyAddsNewIds) {
    WriteFullTables(assets);
    ASSERT_TRUE(Conf::InitConfSettings(resources));
    // The second load meets only IDs that are already present. It still succeeds, and each table
    // keeps its single row.
    ASSERT_TRUE(Conf::InitConfSettings(resources));
    EXPECT_EQ(Conf::Dial.size(), 1u);
    EXPECT_EQ(Conf::Global.size(), 1u);
    EXPECT_EQ(Conf::Item.size(), 1u);
    EXPECT_EQ(Conf::Language.size(), 1u);
    EXPECT_EQ(Conf::Level.size(), 1u);
    EXPECT_EQ(Conf::Section.size(), 1u);
    EXPECT_EQ(Conf::Sign.size(), 1u);

    // A changed row does not replace the loaded one; a new ID is added.
    writeTable("Global", R"([{"ID": 10, "value": "99"}, {"ID": 11, "value": "5"}])");
    ASSERT_TRUE(Conf::ReadConfig(resources, "Global", Conf::Global));
    EXPECT_EQ(Conf::Global.at(10).value, "30");
    EXPECT_EQ(Conf::Global.at(11).value, "5");
}

// One broken version of the Item table, with the error it must produce.
struct FailureCase {
    const char* title;
    const char* text;  // nullptr: no file at all
    // Only the start of the expected error, so the parser's own wording at the end can be left
    // out.
    const char* report;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// `FailureCase`. Without it, a failing case would be printed as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.title;
}

// `ConfigTest` is already a test fixture, so the parameter comes from `WithParamInterface`;
// `TestWithParam` would bring in a second `Test` base.
class ConfFailureTest : public config_test::ConfigTest,
                        public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ConfFailureTest, MarksTheLoadFailedAndAddsNothing) {
    const FailureCase& c = GetParam();
    if (c.text) writeTable("Item", c.text);
    // Rows from before stay as they were.
    Conf::Item[1].showText = "kept";

    EXPECT_FALSE(Conf::ReadConfig(resources, "Item", Conf::Item));

    // Several cases have good rows ahead of the bad one. In "TextForWholeNumber", IDs 2, 3 and 4
    // are valid and only the fourth element is wrong, yet none of them may appear: a table is
    // added as a whole or not at all.
    ASSERT_EQ(Conf::Item.size(), 1u);
    EXPECT_EQ(Conf::Item.at(1).showText, "kept");
    EXPECT_TRUE(Conf::LoadFailed());
    // `rfind` with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(Conf::LastError().rfind(c.report, 0), 0u) << Conf::LastError();
    // A failure is logged exactly once, with the same text that `LastError` returns.
    ASSERT_EQ(captured.lines().size(), 1u);
    EXPECT_EQ(captured.lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(captured.lines()[0].text, Conf::LastError());
}

INSTANTIATE_TEST_SUITE_P(
    Conf, ConfFailureTest,
    ::testing::Values(
        FailureCase{"MissingTable", nullptr, "Json/Item: the table is missing (no Json/Item.json"},
        FailureCase{"NotAnArray", R"({"ID": 1})",
                    "Json/Item.json: the table must be a JSON array, not an object"},
        FailureCase{"MalformedJson", "[\n  {\"ID\": 2},\n  {\"ID\": 3,, }\n]",
                    "Json/Item.json: not valid JSON near line 3, column 12: "},
        FailureCase{"EmptyFile", "\r\n", "Json/Item.json: not valid JSON near line 2, column 1: "},
        FailureCase{"NumberOverflow", "[{\"ID\": 2},\n {\"ID\": 3, \"buff\": 1e999}]",
                    "Json/Item.json: not valid JSON near line 2, column 20: "
                    "[json.exception.out_of_range.406] number overflow parsing '1e999'"},
        FailureCase{
            "TextForWholeNumber",
            R"([{"ID": 2}, {"ID": 3}, {"ID": 4}, {"ID": 5, "itemPrice": "12"}])",
            R"(Json/Item.json: element 3: member "itemPrice" must be a whole number, not a string)"},
        FailureCase{
            "FractionForWholeNumber", R"([{"ID": 2, "buff": 2.5}])",
            R"(Json/Item.json: element 0: member "buff" must be a whole number, not a floating-point number)"},
        FailureCase{
            "WholeNumberTooLarge", R"([{"ID": 2, "buff": 3000000000}])",
            R"(Json/Item.json: element 0: member "buff" is outside the range of a whole number: 3000000000)"},
        FailureCase{
            "NumberForText", R"([{"ID": 2, "showText": 5}])",
            R"(Json/Item.json: element 0: member "showText" must be a string, not a whole number)"},
        FailureCase{"NullForText", R"([{"ID": 2, "inkBar": null}])",
                    R"(Json/Item.json: element 0: member "inkBar" must be a string, not null)"},
        FailureCase{"NoId", R"([{"ID": 2}, {"itemType": 1}])",
                    R"(Json/Item.json: element 1: has no member "ID")"},
        FailureCase{
            "TextId", R"([{"ID": "2"}])",
            R"(Json/Item.json: element 0: member "ID" must be a whole number, not a string)"},
        FailureCase{
            "FractionId", R"([{"ID": 2.0}])",
            R"(Json/Item.json: element 0: member "ID" must be a whole number, not a floating-point number)"},
        FailureCase{"ElementNotAnObject", R"([{"ID": 2}, [3]])",
                    "Json/Item.json: element 1: must be an object, not an array"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.title; });

TEST_F(ConfTest, InitStopsAtTheFirstFailingTable) {
    WriteFullTables(assets);
    // The value must be text, so the bare number 5 makes this table fail.
    writeTable("Global", R"([{"ID": 1, "value": 5}])");

    EXPECT_FALSE(Conf::InitConfSettings(resources));

    // Dial is read before Global and keeps its row; the tables checked below come later and are
    // never reached.
    EXPECT_EQ(Conf::Dial.size(), 1u);
    EXPECT_TRUE(Conf::Global.empty());
    EXPECT_TRUE(Conf::Item.empty());
    EXPECT_TRUE(Conf::Sign.empty());
    EXPECT_TRUE(Conf::LoadFailed());
    EXPECT_EQ(errorLines(), 1u);
    EXPECT_TRUE(captured.contains("Json/Global.json: element 0: member \"value\""));

    // A later good load does not hide the earlier failure; only Reset does.
    writeTable("Global", R"([{"ID": 1, "value": "5"}])");
    EXPECT_TRUE(Conf::ReadConfig(resources, "Global", Conf::Global));
    EXPECT_TRUE(Conf::LoadFailed());
    Conf::Reset();
    EXPECT_FALSE(Conf::LoadFailed());
    EXPECT_EQ(Conf::LastError(), "");
    // Reset empties the tables as well, including Dial, which had loaded without trouble.
    EXPECT_TRUE(Conf::Dial.empty());
    EXPECT_TRUE(Conf::Global.empty());
}

// Globals the game divides by or waits on fail the table when they could not work.
TEST_F(ConfTest, GlobalsThatWouldBreakTheGameFailTheTable) {
    struct Case {
        int id;
        const char* value;
        bool loads;
    };
    // The values are text that must hold a whole number. Spaces around it are accepted, while a
    // fraction, a word or a number too large for an `int` is not. Globals 10 and 12 must be at
    // least 1, but global 11 may be 0, so the limit belongs to particular IDs and not to the whole
    // table.
    for (const Case& c : {Case{12, "600", true}, Case{12, " 30 ", true}, Case{10, "5", true},
                          Case{11, "0", true}, Case{12, "0", false}, Case{12, "-600", false},
                          Case{12, "ten", false}, Case{12, "", false}, Case{12, "1.5", false},
                          Case{10, "0", false}, Case{12, "99999999999", false}}) {
        // Needed for every case: a row left from an earlier one would win over the new row with
        // the same ID, and the failure flag would stay set.
        Conf::Reset();
        captured.clear();
        // A good row comes first, so the row under test is element 1. If it fails, the good row
        // must be left out too, which the check for an empty table confirms.
        writeTable("Global", std::string(R"([{"ID": 1, "value": "5"}, {"ID": )") +
                                 std::to_string(c.id) + R"(, "value": ")" + c.value + R"("}])");
        EXPECT_EQ(Conf::ReadConfig(resources, "Global", Conf::Global), c.loads)
            << c.id << " = " << c.value;
        if (c.loads) continue;
        EXPECT_TRUE(Conf::Global.empty());
        EXPECT_EQ(
            Conf::LastError().rfind("Json/Global.json: element 1: member \"value\" is \"" +
                                        std::string(c.value) + "\"; global " + std::to_string(c.id),
                                    0),
            0u)
            << Conf::LastError();
        EXPECT_NE(Conf::LastError().find("must be a whole number of at least 1"),
                  std::string::npos);
    }
}

// A level row that cannot be played still loads, so every other level stays playable; the
// level itself reports the row and the field when it is started.
TEST_F(ConfTest, UnplayableLevelRowsLoadAndNameTheirProblem) {
    writeTable("Level", R"([
        {"ID": 1, "levelGoal": 30, "coefficient": 14},
        {"ID": 2, "coefficient": 14},
        {"ID": 3, "levelGoal": 0, "coefficient": 14},
        {"ID": 4, "levelGoal": -5, "coefficient": 14},
        {"ID": 5, "levelGoal": 30},
        {"ID": 6, "levelGoal": 30, "coefficient": 0},
        {"ID": 7, "levelGoal": 30, "coefficient": -2},
        {"ID": 1, "levelGoal": 0}])");
    ASSERT_TRUE(Conf::ReadConfig(resources, "Level", Conf::Level)) << Conf::LastError();
    // Eight rows give seven levels: the last one repeats ID 1 and is dropped. Its goal of 0 must
    // not count against level 1, which is why that level has no problem below.
    EXPECT_EQ(Conf::Level.size(), 7u);
    EXPECT_FALSE(Conf::LoadFailed());
    EXPECT_EQ(errorLines(), 0u);
    struct Case {
        int id;
        const char* problem;
    };
    // Level 99 is not in the table and reports nothing, just like a playable level, so an empty
    // answer does not prove that the level exists. A missing member is worded differently from one
    // that is 0 or negative.
    for (const Case& c :
         {Case{1, ""}, Case{99, ""},
          Case{2, R"(Json/Level.json: element 1 (level 2): has no member "levelGoal"; a level )"
                  "needs a goal of at least 1"},
          Case{3, R"(Json/Level.json: element 2 (level 3): member "levelGoal" is 0; )"},
          Case{4, R"(Json/Level.json: element 3 (level 4): member "levelGoal" is -5; )"},
          Case{5, R"(Json/Level.json: element 4 (level 5): has no member "coefficient"; a )"
                  "level needs an ink coefficient of at least 1"},
          Case{6, R"(Json/Level.json: element 5 (level 6): member "coefficient" is 0; )"},
          Case{7, R"(Json/Level.json: element 6 (level 7): member "coefficient" is -2; )"}}) {
        std::string problem = Conf::LevelProblem(c.id);
        // An empty prefix would match any text, so the cases that expect no problem need an exact
        // comparison.
        if (*c.problem == 0) {
            EXPECT_EQ(problem, "") << c.id;
        } else {
            EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << c.id << ": " << problem;
        }
    }
    // The recorded problems go away with the tables; level 2 had one just before.
    Conf::Reset();
    EXPECT_EQ(Conf::LevelProblem(2), "");
}

TEST_F(ConfTest, ShippedTablesLoad) {
    // Reads the real assets instead of the scratch ones, but keeps the fixture's log.
    engine::Resources shipped(INKFLOW_ASSETS_DIR, log);
    ASSERT_TRUE(Conf::InitConfSettings(shipped)) << Conf::LastError();
    EXPECT_FALSE(Conf::LoadFailed());
    std::vector<int> ids;
    // The comparison depends on order: walking the table must give the IDs 1 to 20 in ascending
    // order with no gaps. Adding or removing a shipped global means changing the range here.
    for (const auto& [id, row] : Conf::Global) ids.push_back(id);
    std::vector<int> expected;
    for (int id = 1; id <= 20; ++id) expected.push_back(id);
    EXPECT_EQ(ids, expected);
}

}  // namespace
