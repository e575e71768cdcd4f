#pragma once

#include <string_view>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../test_world.h"
#include "engine/engine_components.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/ui_input.h"

namespace ui_testing {

// A world with the pointer, the canvas system and the pointer routing, in the order the
// app adds them, on a screen of the reference resolution (one pixel per canvas unit).
struct UiTest : ::testing::Test {
    testing_support::TestWorld t;
    engine::input::InputSystem input;
    engine::ui::CanvasSystem canvases;
    engine::ui::UiInput ui;

    UiTest() {
        engine::registerEngineComponents(t.registry);
        t.world->addSystem(&input);
        t.world->addSystem(&canvases);
        t.world->addSystem(&ui);
    }
    ~UiTest() override {
        t.world->clear();
        t.world->removeSystem(&ui);
        t.world->removeSystem(&canvases);
        t.world->removeSystem(&input);
    }

    // Builds objects from JSON text at the root.
    engine::Node* build(std::string_view json) {
        return t.world->instantiate(nlohmann::json::parse(json), nullptr, "test");
    }
    engine::Node* find(std::string_view path) { return t.world->find(path); }

    // Pointer actions in screen pixels, each followed by one frame.
    void down(engine::Vec2 at) { step(engine::input::PointerAction::Down, at); }
    void move(engine::Vec2 at) { step(engine::input::PointerAction::Move, at); }
    void up(engine::Vec2 at) { step(engine::input::PointerAction::Up, at); }
    void step(engine::input::PointerAction action, engine::Vec2 at) {
        input.push(action, at);
        t.frames(1);
    }
};

}  // namespace ui_testing
