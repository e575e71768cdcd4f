#pragma once

#include <vector>

#include "game/config/records.h"

// Ordered views of the configuration tables for the panels and rules. Every call builds
// a fresh list from the current tables (and, for the dial, the stored items); nothing is
// cached. The lists point into Conf's tables: keep them no longer than the tables and
// do not change the rows through them.
class GlobalConfig {
  public:
    GlobalConfig() = delete;

    // Orders rows by ID, ascending: Compare gives 1, 0 or -1 as a's ID is greater than,
    // equal to or less than b's. A null row comes before every row; two nulls are equal.
    struct SignComparer {
        static int Compare(const ServerBase::Config::Sign* a, const ServerBase::Config::Sign* b);
        bool operator()(const ServerBase::Config::Sign* a,
                        const ServerBase::Config::Sign* b) const {
            return Compare(a, b) < 0;
        }
    };
    struct SectionComparer {
        static int Compare(const ServerBase::Config::Section* a,
                           const ServerBase::Config::Section* b);
        bool operator()(const ServerBase::Config::Section* a,
                        const ServerBase::Config::Section* b) const {
            return Compare(a, b) < 0;
        }
    };
    struct LevelComparer {
        static int Compare(const ServerBase::Config::Level* a, const ServerBase::Config::Level* b);
        bool operator()(const ServerBase::Config::Level* a,
                        const ServerBase::Config::Level* b) const {
            return Compare(a, b) < 0;
        }
    };
    struct ItemComparer {
        static int Compare(const ServerBase::Config::Item* a, const ServerBase::Config::Item* b);
        bool operator()(const ServerBase::Config::Item* a,
                        const ServerBase::Config::Item* b) const {
            return Compare(a, b) < 0;
        }
    };
    struct DialComparer {
        static int Compare(const ServerBase::Config::Dial* a, const ServerBase::Config::Dial* b);
        bool operator()(const ServerBase::Config::Dial* a,
                        const ServerBase::Config::Dial* b) const {
            return Compare(a, b) < 0;
        }
    };

    // The days of one sign-in cycle (Define::LoopType).
    static std::vector<const ServerBase::Config::Sign*> GetSignListFromLoopType(int loopType);
    static std::vector<const ServerBase::Config::Section*> GetSectionList();
    static std::vector<const ServerBase::Config::Level*> GetLevelListFromSectionId(int sectionId);
    static std::vector<const ServerBase::Config::Level*> GetLevelList();
    // Pencils or decorations (Define::ItemType).
    static std::vector<const ServerBase::Config::Item*> GetItemListFromItemType(int itemType);
    static std::vector<const ServerBase::Config::Item*> GetItemList();
    // The prizes of one dial (Define::DialType). An item prize the player owns already
    // gives way to the first prize along its addItem chain whose item is not owned; when
    // all along the chain are owned, the prize itself stays. Needs the save store
    // (GameHost) for the owned items. A chain that comes back on itself or names a
    // missing prize is cut there, like a fully owned one, with a warning.
    static std::vector<const ServerBase::Config::Dial*> GetDialListFromDialType(int dialType);
};
