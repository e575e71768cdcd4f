/*
 * Shared helpers of the result screens: component lookup by path, text from the language table,
 * and the level number taken from the scene.
 */
#include "game/level/result_texts.h"

#include <charconv>

#include "engine/core/world.h"

#include "engine/core/node.h"
#include "engine/ui/text.h"
#include "game/config/conf.h"
#include "game/core/player_system.h"
#include "game/ui/button_effect.h"

namespace result_ui {

engine::ui::Text* TextAt(engine::Node& root, const std::string& path) {
    return root.findComponent<engine::ui::Text>(path);
}

ButtonEffect* ButtonAt(engine::Node& root, const std::string& path) {
    return root.findComponent<ButtonEffect>(path);
}

void SetText(engine::ui::Text* text, int id, int fontSize) {
    // A missing text object or unknown id changes nothing, not even the font size. Languages other
    // than English get the Chinese text.
    if (!text) return;
    auto it = ServerBase::Config::Conf::Language.find(id);
    if (it == ServerBase::Config::Conf::Language.end()) return;
    text->setText(PlayerSystem::Language == Define::Language::English ? it->second.English
                                                                      : it->second.Chinese);
    if (fontSize > 0) text->setFontSize(fontSize);
}

}  // namespace result_ui

namespace result_ui {

int ActiveSceneLevel(const engine::World& world) {
    const std::string& name = world.sceneName();
    int value = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
    // The whole name must be a number: "12" gives 12, while "12b" stops early and "LevelMenu" does
    // not parse, so both fall back to the current level.
    if (!name.empty() && error == std::errc() && end == name.data() + name.size()) return value;
    return PlayerSystem::CurrentLevel;
}

}  // namespace result_ui
