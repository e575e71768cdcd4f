#pragma once

#include <filesystem>

namespace engine {
class SettingsStore;
}

namespace app {

// $XDG_DATA_HOME/inkflow/save.db, falling back to ~/.local/share/inkflow/save.db.
std::filesystem::path defaultSavePath();

// Beside the save file the store writes; empty (no analytics file) when the session lives
// in memory, so that a refused save path such as /dev/full gets nothing put next to it.
std::filesystem::path analyticsFileFor(const engine::SettingsStore& store);

}  // namespace app
