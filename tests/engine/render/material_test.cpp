/*
 * Checks how JSON material files become shared material objects and how a material's colour
 * reaches the drawing. The first tests write a file into the test world's assets, ask a
 * MaterialLibrary for it by path without the extension, and read back values or the log. The last
 * one goes through a line strip, a camera and a renderer, then reads the vertices the null backend
 * was given.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include "../test_world.h"
#include "engine/core/node.h"
#include "engine/render/camera.h"
#include "engine/render/line_strip.h"
#include "engine/render/null_backend.h"
#include "engine/render/renderer.h"

namespace {

using engine::Color;
using engine::render::MaterialLibrary;

TEST(Material, LoadsShaderFloatsAndColoursOncePerPath) {
    testing_support::TestWorld t;
    t.assets.write("Materials/Water.json", R"({"shader": "liquid",
        "floats": {"_Fill": 0.5, "_Edge": 2},
        "colors": {"_Color": "3399FF80", "_Rim": [1, 1, 1]}})");
    MaterialLibrary library(t.resources);
    auto water = library.get("Materials/Water");
    ASSERT_TRUE(water);
    EXPECT_EQ(water->shader(), "liquid");
    EXPECT_FLOAT_EQ(water->getFloat("_Fill"), 0.5f);
    EXPECT_FLOAT_EQ(water->getFloat("_Edge"), 2);
    EXPECT_FLOAT_EQ(water->getFloat("_Missing", 7), 7);
    // The hex text is read as red, green, blue, alpha: 3399FF80 gives blue 0xFF and alpha 0x80.
    EXPECT_EQ(water->color().a8(), 0x80);
    EXPECT_EQ(water->color().b8(), 0xff);
    EXPECT_EQ(water->getColor("_Rim"), Color::white());
    EXPECT_EQ(library.get("Materials/Water"), water);

    // The change is made through one handle and read through another, so both must be the same
    // object.
    water->setFloat("_Fill", 0.75f);
    EXPECT_FLOAT_EQ(library.get("Materials/Water")->getFloat("_Fill"), 0.75f);
    EXPECT_TRUE(t.captured.lines().empty());
}

struct BadMaterial {
    const char* name;
    const char* text;
    // Text the log line must hold besides the file name.
    const char* why;
};

void PrintTo(const BadMaterial& m, std::ostream* os) {
    *os << m.name << ": " << m.text;
}

class MalformedMaterial : public ::testing::TestWithParam<BadMaterial> {};

TEST_P(MalformedMaterial, IsReportedOnceNamingTheFile) {
    testing_support::TestWorld t;
    t.assets.write("Materials/Bad.json", GetParam().text);
    MaterialLibrary library(t.resources);
    EXPECT_EQ(library.get("Materials/Bad"), nullptr);
    EXPECT_EQ(library.get("Materials/Bad"), nullptr);
    // The library was asked twice, so a failure must be remembered too, or there would be two
    // lines.
    ASSERT_EQ(t.captured.lines().size(), 1u);
    const std::string& line = t.captured.lines()[0].text;
    EXPECT_NE(line.find("Bad.json"), std::string::npos) << line;
    EXPECT_NE(line.find(GetParam().why), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(
    MaterialTexts, MalformedMaterial,
    ::testing::Values(BadMaterial{"CutShort", "{\"floats\": ", "not a JSON object"},
                      BadMaterial{"FloatIsAText", R"({"floats": {"_Fill": "half"}})", "_Fill"},
                      BadMaterial{"ColourTooShort", R"({"colors": {"_Color": "#12"}})", "_Color"},
                      BadMaterial{"ShaderIsANumber", R"({"shader": 3})", "shader"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Material, ColourTintsTheDrawing) {
    testing_support::TestWorld t;
    t.assets.write("Materials/Ink.json", R"({"colors": {"_Color": "FF000080"}})");
    auto backend = std::make_unique<engine::render::NullBackend>();
    auto* null = backend.get();
    engine::render::Renderer renderer(*t.world, std::move(backend));
    t.world->addSystem(&renderer);
    t.world->createNode("Camera")->add<engine::render::Camera>();
    auto* line = t.world->createNode("Stroke")->add<engine::render::LineStrip>();
    line->setPoints({{-1, 0}, {1, 0}});
    line->setColor(Color{1, 1, 0, 1});
    line->setMaterialPath("Materials/Ink");

    t.frames(1);
    ASSERT_EQ(null->draws().size(), 1u);
    float most = 0;
    // Yellow (1, 1, 0, 1) times the material's (1, 0, 0, 128/255) gives (1, 0, 0, 0.502). Soft
    // edges have vertices with less alpha, hence the search for the highest.
    for (const auto& v : null->draws()[0].vertices) {
        EXPECT_EQ(v.color.g, 0) << "yellow times red is red";
        most = std::max(most, v.color.a);
    }
    EXPECT_NEAR(most, 128.0f / 255, 1e-3);
    // The renderer is destroyed before the world, so it is unregistered while both exist.
    t.world->removeSystem(&renderer);
}

}  // namespace
