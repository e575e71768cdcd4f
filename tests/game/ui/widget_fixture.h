#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../../engine/test_world.h"
#include "../game_fixture.h"
#include "engine/engine_components.h"
#include "engine/input/input_system.h"
#include "engine/platform/native_bridge.h"
#include "engine/store/settings_store.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/metrics.h"
#include "engine/ui/ui_input.h"
#include "game/core/game_host.h"
#include "game/core/player_system.h"

namespace widget_testing {

// Text widths from a table (canvas units per text), 10 per character otherwise, so a test
// says exactly how wide each text is.
struct TableMetrics : engine::ui::UiMetrics {
    std::map<std::string, float, std::less<>> widths;
    std::optional<engine::Vec2> spriteSize(const engine::ui::SpriteRef&) const override {
        return std::nullopt;
    }
    engine::Vec2 measureText(const engine::ui::TextMeasure& m) const override {
        auto it = widths.find(m.text);
        float w = it != widths.end() ? it->second : 10.0f * static_cast<float>(m.text.size());
        return {w, m.fontSize};
    }
};

// A bare world with the pointer, the canvases (on a reference-sized screen) and the game
// host for the debug log, over a scratch assets folder for entry templates.
struct WidgetTest : ::testing::Test {
    testing_support::TestWorld t;
    engine::input::InputSystem input;
    engine::ui::CanvasSystem canvases;
    engine::ui::UiInput ui;
    TableMetrics metrics;
    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::inMemory(t.log);
    engine::RecordingBridge bridge;

    WidgetTest() {
        engine::registerEngineComponents(t.registry);
        t.world->addSystem(&input);
        t.world->addSystem(&canvases);
        t.world->addSystem(&ui);
        canvases.setMetrics(&metrics);
        GameHost::Attach(t.world.get(), store.get(), &bridge);
        // The widgets report their faults through the debug log only.
        PlayerSystem::IsDebug = true;
    }
    ~WidgetTest() override {
        t.world->clear();
        t.world->removeSystem(&ui);
        t.world->removeSystem(&canvases);
        t.world->removeSystem(&input);
        game_testing::ResetGameStatics();
    }

    engine::Node* build(std::string_view json) {
        return t.world->instantiate(nlohmann::json::parse(json), nullptr, "test");
    }
    engine::Node* find(std::string_view path) { return t.world->find(path); }
    void writeAsset(const std::string& path, const std::string& text) {
        t.assets.write(path, text);
    }
    void frames(int n) { t.frames(n); }
    void tap(engine::Vec2 at) {
        input.push(engine::input::PointerAction::Down, at);
        t.frames(1);
        input.push(engine::input::PointerAction::Up, at);
        t.frames(1);
    }
};

}  // namespace widget_testing
