/*
 * Builds lists of row pointers from Conf's tables, either whole or filtered by one field, and
 * sorts them by ID. The getters for signs, sections, levels and items differ only in the table,
 * comparer and filter they hand to SortedRows. The dial getter runs its own loop because it may
 * swap a row for another through DialStandIn, which asks PlayerSystem for the stored items. An
 * empty table, or a filter that matches no row, gives an empty list.
 */
#include "game/config/global_config.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "engine/platform/log.h"
#include "game/config/conf.h"
#include "game/config/define.h"
#include "game/config/global_params.h"
#include "game/core/player_system.h"

using ServerBase::Config::Conf;
namespace Rows = ServerBase::Config;

namespace {

template <typename T>
int CompareById(const T* a, const T* b) {
    // A null a against a real b gives 0 - 1 = -1. Returning here also keeps the next line from
    // reading through a null.
    if (a == nullptr || b == nullptr) return (a != nullptr) - (b != nullptr);
    // Two comparisons instead of a subtraction, which could overflow for IDs far apart: 7 against
    // 4 gives 1 - 0 = 1.
    return (a->ID > b->ID) - (a->ID < b->ID);
}

template <typename Comparer, typename T, typename Keep>
std::vector<const T*> SortedRows(const std::map<int, T>& table, Keep keep) {
    std::vector<const T*> rows;
    for (const auto& [id, row] : table) {
        // row has to be a reference, since the address kept here must be that of the row inside
        // the map.
        if (keep(row)) rows.push_back(&row);
    }
    std::sort(rows.begin(), rows.end(), Comparer());
    return rows;
}

bool Everything(const auto&) {
    return true;
}

std::string Chain(const std::vector<int>& ids) {
    std::string text;
    for (int id : ids) text += (text.empty() ? "" : " -> ") + std::to_string(id);
    return text;
}

// The prize shown in start's place: see GetDialListFromDialType.
const Rows::Dial* DialStandIn(const Rows::Dial& start) {
    const Rows::Dial* current = &start;
    std::vector<int> path{start.ID};
    std::set<int> seen{start.ID};
    // The first pass tests start itself, so a prize whose item has a stored value of 0 is returned
    // unchanged.
    while (PlayerSystem::GetItem(current->rewardValue) != 0) {
        if (current->addItem < 1) return &start;
        auto next = Conf::Dial.find(current->addItem);
        if (next == Conf::Dial.end()) {
            GlobalParams::Log().warning("dial prize chain " + Chain(path) + " names prize " +
                                        std::to_string(current->addItem) +
                                        ", which does not exist; keeping prize " +
                                        std::to_string(start.ID));
            return &start;
        }
        // Added before the repeat test so that the warning shows the ID closing the loop: 3
        // leading to 5 and back to 3 prints as 3 -> 5 -> 3. Without that test such a loop would
        // never end.
        path.push_back(next->first);
        if (!seen.insert(next->first).second) {
            GlobalParams::Log().warning("dial prize chain " + Chain(path) +
                                        " comes back on itself; keeping prize " +
                                        std::to_string(start.ID));
            return &start;
        }
        current = &next->second;
    }
    return current;
}

}  // namespace

int GlobalConfig::SignComparer::Compare(const Rows::Sign* a, const Rows::Sign* b) {
    return CompareById(a, b);
}
int GlobalConfig::SectionComparer::Compare(const Rows::Section* a, const Rows::Section* b) {
    return CompareById(a, b);
}
int GlobalConfig::LevelComparer::Compare(const Rows::Level* a, const Rows::Level* b) {
    return CompareById(a, b);
}
int GlobalConfig::ItemComparer::Compare(const Rows::Item* a, const Rows::Item* b) {
    return CompareById(a, b);
}
int GlobalConfig::DialComparer::Compare(const Rows::Dial* a, const Rows::Dial* b) {
    return CompareById(a, b);
}

std::vector<const Rows::Sign*> GlobalConfig::GetSignListFromLoopType(int loopType) {
    return SortedRows<SignComparer>(
        Conf::Sign, [&](const Rows::Sign& sign) { return sign.loopType == loopType; });
}

std::vector<const Rows::Section*> GlobalConfig::GetSectionList() {
    return SortedRows<SectionComparer>(Conf::Section, Everything<Rows::Section>);
}

std::vector<const Rows::Level*> GlobalConfig::GetLevelListFromSectionId(int sectionId) {
    return SortedRows<LevelComparer>(
        Conf::Level, [&](const Rows::Level& level) { return level.fromSection == sectionId; });
}

std::vector<const Rows::Level*> GlobalConfig::GetLevelList() {
    return SortedRows<LevelComparer>(Conf::Level, Everything<Rows::Level>);
}

std::vector<const Rows::Item*> GlobalConfig::GetItemListFromItemType(int itemType) {
    return SortedRows<ItemComparer>(
        Conf::Item, [&](const Rows::Item& item) { return item.itemType == itemType; });
}

std::vector<const Rows::Item*> GlobalConfig::GetItemList() {
    return SortedRows<ItemComparer>(Conf::Item, Everything<Rows::Item>);
}

std::vector<const Rows::Dial*> GlobalConfig::GetDialListFromDialType(int dialType) {
    std::vector<const Rows::Dial*> prizes;
    for (const auto& [id, dial] : Conf::Dial) {
        if (dial.dialType != dialType) continue;
        prizes.push_back(dial.rewardType == Define::RewardType::Item ? DialStandIn(dial) : &dial);
    }
    std::sort(prizes.begin(), prizes.end(), DialComparer());
    return prizes;
}
