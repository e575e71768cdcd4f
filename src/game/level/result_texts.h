#pragma once

#include <string>

namespace engine {
class Node;
}
namespace engine::ui {
class Text;
}
class ButtonEffect;

// Small lookups the two result panels share.
namespace result_ui {
engine::ui::Text* TextAt(engine::Node& root, const std::string& path);
ButtonEffect* ButtonAt(engine::Node& root, const std::string& path);
// The language table's text for `id` in the player's language; `fontSize` 0 keeps the
// size the layout gives.
void SetText(engine::ui::Text* text, int id, int fontSize);
}  // namespace result_ui

namespace engine {
class World;
}
namespace result_ui {
// The level the active scene is: its name as a number, or the current level when the
// scene is not named after one (a level put together outside its own scene).
int ActiveSceneLevel(const engine::World& world);
}  // namespace result_ui
