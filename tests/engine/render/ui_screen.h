/*
 * Runs the interface systems on an offscreen surface and turns the drawn frame into numbers a test
 * can compare. A test asserts sdl, builds a node tree from JSON, calls draw and then asks about
 * pixels or ink. draw keeps its result in pixels, and at, lit, inkIn and ink read that kept frame,
 * so they need a draw first and go on answering for the old frame until the next one.
 */
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../test_world.h"
#include "engine/core/node.h"
#include "engine/engine_components.h"
#include "engine/input/input_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl_backend.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/ui_input.h"

namespace ui_drawing_testing {

// Counts and corners of the pixels that differ from the background inside an area.
struct Ink {
    int count = 0;
    int minX = 0, minY = 0, maxX = -1, maxY = -1;
    bool empty() const { return count == 0; }
};

// The interface systems in the app's order over an offscreen surface, with no camera: the
// screen starts black each frame and only the interface draws on it.
struct UiScreen {
    testing_support::TestWorld t;
    engine::input::InputSystem input;
    engine::ui::CanvasSystem canvases;
    engine::ui::UiInput routing;
    engine::render::SdlBackend* sdl = nullptr;
    std::unique_ptr<engine::render::Renderer> renderer;
    std::optional<engine::render::Bitmap> pixels;

    // If no surface can be made the constructor returns early with sdl and renderer null, so a
    // test has to assert sdl before it draws.
    UiScreen(int width, int height) {
        engine::registerEngineComponents(t.registry);
        t.world->addSystem(&input);
        t.world->addSystem(&canvases);
        t.world->addSystem(&routing);
        auto backend = engine::render::SdlBackend::createOffscreen(width, height, t.log);
        if (!backend) return;
        sdl = backend.get();
        renderer = std::make_unique<engine::render::Renderer>(*t.world, std::move(backend));
        t.world->addSystem(renderer.get());
    }
    // Nodes go while the systems are still registered, then the systems leave in the reverse of
    // the order they joined.
    ~UiScreen() {
        t.world->clear();
        if (renderer) t.world->removeSystem(renderer.get());
        t.world->removeSystem(&routing);
        t.world->removeSystem(&canvases);
        t.world->removeSystem(&input);
    }

    engine::Node* build(std::string_view json) {
        return t.world->instantiate(nlohmann::json::parse(json), nullptr, "test");
    }
    // Draws a frame and keeps its pixels.
    const engine::render::Bitmap& draw() {
        t.frames(1);
        pixels = sdl->readPixels();
        return *pixels;
    }
    std::array<uint8_t, 4> at(int x, int y) const {
        const uint8_t* p = pixels->at(x, y);
        return {p[0], p[1], p[2], p[3]};
    }
    // Channel values up to 8 still count as background, so nearly black pixels are not taken for
    // ink.
    bool lit(int x, int y) const {
        const uint8_t* p = pixels->at(x, y);
        return p[0] > 8 || p[1] > 8 || p[2] > 8;
    }
    // The area is half-open and clipped to the picture. The minima start at x1 and y1 so that the
    // first lit pixel lowers them; without ink they stay there and the maxima stay at -1.
    Ink inkIn(int x0, int y0, int x1, int y1) const {
        Ink ink;
        ink.minX = x1;
        ink.minY = y1;
        for (int y = std::max(0, y0); y < std::min(y1, pixels->height); ++y) {
            for (int x = std::max(0, x0); x < std::min(x1, pixels->width); ++x) {
                if (!lit(x, y)) continue;
                ++ink.count;
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
            }
        }
        return ink;
    }
    Ink ink() const { return inkIn(0, 0, pixels->width, pixels->height); }
};

}  // namespace ui_drawing_testing
