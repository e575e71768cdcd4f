#pragma once

#include <filesystem>

namespace app {

// $XDG_DATA_HOME/inkflow/save.db, falling back to ~/.local/share/inkflow/save.db.
std::filesystem::path defaultSavePath();

}  // namespace app
