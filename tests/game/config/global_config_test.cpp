#include "game/config/global_config.h"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config_fixture.h"
#include "game/config/conf.h"
#include "game/config/define.h"
#include "game/core/player_system.h"

namespace {

using ServerBase::Config::Conf;
namespace Rows = ServerBase::Config;

using GlobalConfigTest = config_test::ConfigTest;

// Reduces rows to their IDs, so a single comparison checks both membership and order. The rows
// must not be null.
template <typename T>
std::vector<int> Ids(const std::vector<const T*>& rows) {
    std::vector<int> ids;
    for (const T* row : rows) ids.push_back(row->ID);
    return ids;
}

TEST_F(GlobalConfigTest, ComparersOrderByIdWithNullFirst) {
    Rows::Level low;
    low.ID = 2;
    Rows::Level high;
    high.ID = 9;
    Rows::Level sameAsLow;
    sameAsLow.ID = 2;
    struct Case {
        const Rows::Level* a;
        const Rows::Level* b;
        int expected;
    };
    // Null sorts before a row, and two nulls are equal. low and sameAsLow are separate objects
    // that both have ID 2, so their 0 shows that the ID decides and not the address.
    const Case cases[] = {
        {&low, &high, -1},   {&high, &low, 1},   {&low, &sameAsLow, 0},
        {nullptr, &low, -1}, {&low, nullptr, 1}, {nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        // In the failure message -1 stands for a null row.
        EXPECT_EQ(GlobalConfig::LevelComparer::Compare(c.a, c.b), c.expected)
            << (c.a ? c.a->ID : -1) << " vs " << (c.b ? c.b->ID : -1);
    }

    // The other row types have comparers of their own, so each gets a short check of the null or
    // equal case.
    Rows::Dial dial;
    dial.ID = 4;
    EXPECT_EQ(GlobalConfig::DialComparer::Compare(nullptr, &dial), -1);
    Rows::Sign sign;
    sign.ID = 4;
    EXPECT_EQ(GlobalConfig::SignComparer::Compare(&sign, nullptr), 1);
    Rows::Item item;
    item.ID = 4;
    EXPECT_EQ(GlobalConfig::ItemComparer::Compare(&item, &item), 0);
    Rows::Section section;
    section.ID = 4;
    EXPECT_EQ(GlobalConfig::SectionComparer::Compare(nullptr, nullptr), 0);
    EXPECT_EQ(GlobalConfig::SectionComparer::Compare(&section, nullptr), 1);
}

TEST_F(GlobalConfigTest, ListsComeBackAscendingWhateverTheFileOrder) {
    // The rows are shuffled on purpose: a getter that kept file order would return 3, 1, 2 here.
    writeTable("Section", R"([{"ID": 3}, {"ID": 1}, {"ID": 2}])");
    writeTable("Level", R"([
        {"ID": 5, "fromSection": 2}, {"ID": 2, "fromSection": 1}, {"ID": 6, "fromSection": 2},
        {"ID": 1, "fromSection": 1}, {"ID": 4, "fromSection": 2}, {"ID": 3, "fromSection": 1}
    ])");
    writeTable("Item", R"([
        {"ID": 1003, "itemType": 1}, {"ID": 2001, "itemType": 2}, {"ID": 1001, "itemType": 1},
        {"ID": 1002, "itemType": 1}
    ])");
    writeTable("Sign", R"([
        {"ID": 9, "loopType": 2}, {"ID": 2, "loopType": 1}, {"ID": 8, "loopType": 2},
        {"ID": 1, "loopType": 1}
    ])");
    // Loading must succeed before the getters are called, because they read these tables; an
    // assertion stops the test at the first table that fails.
    ASSERT_TRUE(Conf::ReadConfig(resources, "Section", Conf::Section));
    ASSERT_TRUE(Conf::ReadConfig(resources, "Level", Conf::Level));
    ASSERT_TRUE(Conf::ReadConfig(resources, "Item", Conf::Item));
    ASSERT_TRUE(Conf::ReadConfig(resources, "Sign", Conf::Sign));

    EXPECT_EQ(Ids(GlobalConfig::GetSectionList()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Ids(GlobalConfig::GetLevelList()), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Ids(GlobalConfig::GetLevelListFromSectionId(2)), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(Ids(GlobalConfig::GetLevelListFromSectionId(1)), (std::vector<int>{1, 2, 3}));
    // Section 3 exists but no level names it, which gives an empty list and not an error.
    EXPECT_TRUE(GlobalConfig::GetLevelListFromSectionId(3).empty());
    EXPECT_EQ(Ids(GlobalConfig::GetItemList()), (std::vector<int>{1001, 1002, 1003, 2001}));
    EXPECT_EQ(Ids(GlobalConfig::GetItemListFromItemType(Define::ItemType::Pencil)),
              (std::vector<int>{1001, 1002, 1003}));
    EXPECT_EQ(Ids(GlobalConfig::GetItemListFromItemType(Define::ItemType::Decoration)),
              (std::vector<int>{2001}));
    EXPECT_EQ(Ids(GlobalConfig::GetSignListFromLoopType(Define::LoopType::OtherSevenDays)),
              (std::vector<int>{8, 9}));

    // The lists point at the loaded rows themselves.
    EXPECT_EQ(GlobalConfig::GetSectionList().front(), &Conf::Section.at(1));
}

// Nothing is loaded here. SetUp has reset the tables, so the getters run over empty ones.
TEST_F(GlobalConfigTest, EmptyTablesGiveEmptyLists) {
    EXPECT_TRUE(GlobalConfig::GetSectionList().empty());
    EXPECT_TRUE(GlobalConfig::GetLevelList().empty());
    EXPECT_TRUE(GlobalConfig::GetItemList().empty());
    EXPECT_TRUE(GlobalConfig::GetSignListFromLoopType(Define::LoopType::FirstSevenDays).empty());
    EXPECT_TRUE(GlobalConfig::GetDialListFromDialType(Define::DialType::Pencil).empty());
}

// One run of the dial test: the table to load, the items owned beforehand, the prize IDs expected
// on the pencil dial and the exact warning text.
struct DialCase {
    const char* title;
    const char* table;
    std::vector<int> owned;  // item IDs the player has
    std::vector<int> listed;
    const char* warning;  // "" = none expected
};

// GoogleTest finds this overload by argument-dependent lookup and prints the title in place of the
// raw bytes of the struct.
void PrintTo(const DialCase& c, std::ostream* os) {
    *os << c.title;
}

class GlobalConfigDialTest : public config_test::ConfigTest,
                             public ::testing::WithParamInterface<DialCase> {};

// Prize 4 (item 5) gives way to prize 1 (item 6, on another dial); prize 3 pays coins and
// its amount happens to equal item 5's ID.
constexpr const char* kReplacements = R"([
    {"ID": 4, "rewardType": 3, "rewardValue": 5, "dialType": 1, "addItem": 1},
    {"ID": 1, "rewardType": 3, "rewardValue": 6, "dialType": 2, "addItem": 0},
    {"ID": 3, "rewardType": 1, "rewardValue": 5, "dialType": 1, "addItem": 1},
    {"ID": 7, "rewardType": 2, "rewardValue": 1, "dialType": 2, "addItem": 4}
])";

// Prizes 11 and 12 stand in for each other; only 11 is on the pencil dial.
constexpr const char* kLoop = R"([
    {"ID": 11, "rewardType": 3, "rewardValue": 7, "dialType": 1, "addItem": 12},
    {"ID": 12, "rewardType": 3, "rewardValue": 8, "dialType": 2, "addItem": 11}
])";

constexpr const char* kDangling = R"([
    {"ID": 21, "rewardType": 3, "rewardValue": 9, "dialType": 1, "addItem": 99},
    {"ID": 22, "rewardType": 3, "rewardValue": 10, "dialType": 1, "addItem": 0}
])";

// Ownership is set before the query because the list is worked out from what the player has at
// that moment.
TEST_P(GlobalConfigDialTest, ListsThePrizeOrItsStandIn) {
    const DialCase& c = GetParam();
    writeTable("Dial", c.table);
    ASSERT_TRUE(Conf::ReadConfig(resources, "Dial", Conf::Dial)) << Conf::LastError();
    for (int item : c.owned) PlayerSystem::SetItem(item, 1);

    EXPECT_EQ(Ids(GlobalConfig::GetDialListFromDialType(Define::DialType::Pencil)), c.listed);

    // Cases without a warning demand an empty log, so an unexpected error fails them too.
    if (std::string(c.warning).empty()) {
        EXPECT_TRUE(captured.lines().empty());
    } else {
        ASSERT_EQ(captured.lines().size(), 1u);
        EXPECT_EQ(captured.lines()[0].level, engine::LogLevel::Warning);
        EXPECT_EQ(captured.lines()[0].text, c.warning);
    }
}

INSTANTIATE_TEST_SUITE_P(
    GlobalConfig, GlobalConfigDialTest,
    ::testing::Values(
        DialCase{"NothingOwned", kReplacements, {}, {3, 4}, ""},
        DialCase{"FirstOwnedSecondNot", kReplacements, {5}, {1, 3}, ""},
        DialCase{"AllOwnedKeepsTheStart", kReplacements, {5, 6}, {3, 4}, ""},
        DialCase{"OnlyReplacementOwned", kReplacements, {6}, {3, 4}, ""},
        DialCase{"LoopPartlyOwned", kLoop, {7}, {12}, ""},
        DialCase{"LoopAllOwned",
                 kLoop,
                 {7, 8},
                 {11},
                 "dial prize chain 11 -> 12 -> 11 comes back on itself; keeping prize 11"},
        DialCase{"MissingStandIn",
                 kDangling,
                 {9},
                 {21, 22},
                 "dial prize chain 21 names prize 99, which does not exist; keeping prize 21"},
        DialCase{"MissingStandInNotNeeded", kDangling, {}, {21, 22}, ""}),
    [](const ::testing::TestParamInfo<DialCase>& info) { return info.param.title; });

}  // namespace
