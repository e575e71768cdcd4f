/*
 * Works out where the save goes and derives the analytics file's place from it; paths are only
 * computed here, and no directory is created.
 */
#include "app/save_location.h"

#include <cstdlib>

#include "engine/store/settings_store.h"

namespace app {

std::filesystem::path defaultSavePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value is passed over like an empty one, since it would move with the working
    // directory.
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "inkflow" / "save.db";
    }
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "inkflow" / "save.db";
    return std::filesystem::current_path() / "inkflow-save.db";
}

std::filesystem::path analyticsFileFor(const engine::SettingsStore& store) {
    if (store.file().empty()) return {};
    return store.file().parent_path() / "analytics.jsonl";
}

}  // namespace app
