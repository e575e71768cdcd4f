/*
 * Lists, for each row type, the JSON member names and the fields they fill, and hands the lists
 * out through FieldsOf. Conf::MapRecord walks such a list for every row of a table and lets the
 * type of each member pointer choose between reading an int and reading a string. A listed member
 * that the row lacks leaves its field at the default, and a member not listed here is ignored.
 */
#include "game/config/records.h"

#include <array>

namespace ServerBase::Config {

namespace {

// The names must match the JSON exactly, including case. to_array takes the size from the entries,
// so adding one needs no count changed.
const auto kDialFields = std::to_array<FieldBinding<Dial>>({
    {"ID", &Dial::ID},
    {"weight", &Dial::weight},
    {"rewardType", &Dial::rewardType},
    {"rewardValue", &Dial::rewardValue},
    {"picShow", &Dial::picShow},
    {"dialType", &Dial::dialType},
    {"singleUse", &Dial::singleUse},
    {"addItem", &Dial::addItem},
});

// value is bound as a string even where it holds a number; GlobalParams::Int parses it on reading.
const auto kGlobalFields = std::to_array<FieldBinding<Global>>({
    {"ID", &Global::ID},
    {"value", &Global::value},
});

const auto kItemFields = std::to_array<FieldBinding<Item>>({
    {"ID", &Item::ID},
    {"itemType", &Item::itemType},
    {"itemPrice", &Item::itemPrice},
    {"buff", &Item::buff},
    {"pencilColor", &Item::pencilColor},
    {"showIcon", &Item::showIcon},
    {"gameIcon", &Item::gameIcon},
    {"decorationType", &Item::decorationType},
    {"ink", &Item::ink},
    {"inkBar", &Item::inkBar},
    {"getType", &Item::getType},
    {"showText", &Item::showText},
    {"showEnglishText", &Item::showEnglishText},
});

const auto kLanguageFields = std::to_array<FieldBinding<Language>>({
    {"ID", &Language::ID},
    {"Chinese", &Language::Chinese},
    {"English", &Language::English},
});

// Members are read in this order and reading stops at the first bad one, so a row with several
// faults is reported for the earliest in the list.
const auto kLevelFields = std::to_array<FieldBinding<Level>>({
    {"ID", &Level::ID},
    {"levelName", &Level::levelName},
    {"levelEnglishName", &Level::levelEnglishName},
    {"levelType", &Level::levelType},
    {"fromSection", &Level::fromSection},
    {"levelStar", &Level::levelStar},
    {"golden1", &Level::golden1},
    {"golden2", &Level::golden2},
    {"golden3", &Level::golden3},
    {"coefficient", &Level::coefficient},
    {"levelGoal", &Level::levelGoal},
    {"oneStar", &Level::oneStar},
    {"twoStar", &Level::twoStar},
    {"threeStar", &Level::threeStar},
});

const auto kSectionFields = std::to_array<FieldBinding<Section>>({
    {"ID", &Section::ID},
    {"unlock", &Section::unlock},
    {"icon", &Section::icon},
});

const auto kSignFields = std::to_array<FieldBinding<Sign>>({
    {"ID", &Sign::ID},
    {"textShow", &Sign::textShow},
    {"textShowEnglish", &Sign::textShowEnglish},
    {"dayText", &Sign::dayText},
    {"dayTextEnglish", &Sign::dayTextEnglish},
    {"rewardType", &Sign::rewardType},
    {"rewardValue", &Sign::rewardValue},
    {"picShow", &Sign::picShow},
    {"loopType", &Sign::loopType},
});

}  // namespace

// The span refers to the array without copying it, which holds because the arrays live as long as
// the program. A new row type needs its own specialization here and a declaration in the header,
// since the primary template has no body.
template <>
std::span<const FieldBinding<Dial>> FieldsOf<Dial>() {
    return kDialFields;
}
template <>
std::span<const FieldBinding<Global>> FieldsOf<Global>() {
    return kGlobalFields;
}
template <>
std::span<const FieldBinding<Item>> FieldsOf<Item>() {
    return kItemFields;
}
template <>
std::span<const FieldBinding<Language>> FieldsOf<Language>() {
    return kLanguageFields;
}
template <>
std::span<const FieldBinding<Level>> FieldsOf<Level>() {
    return kLevelFields;
}
template <>
std::span<const FieldBinding<Section>> FieldsOf<Section>() {
    return kSectionFields;
}
template <>
std::span<const FieldBinding<Sign>> FieldsOf<Sign>() {
    return kSignFields;
}

}  // namespace ServerBase::Config
