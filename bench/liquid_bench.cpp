// What drawing the water costs, offscreen at 750 x 1334 on the software renderer the
// headless screenshots use: 100 and 1,000 drops, as a heap poured into the bottom of the
// view and as a stream running down three strokes, drawn by LiquidView's one surface and by
// the two soft discs a drop it used to draw (kept here to compare with). Each frame is a
// whole frame of the backend (clear, draw, present); an empty frame is measured as well, so
// the water's own share is the difference. Prints Google Benchmark's table, then a summary:
// every case's frames alternate between the two ways over many rounds, and the figures are
// the medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench_world.h"
#include "engine/core/world.h"
#include "engine/render/liquid_view.h"
#include "engine/render/material.h"
#include "engine/render/painter.h"
#include "engine/render/sdl_backend.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_textures.h"

namespace {

using engine::Vec2;
namespace render = engine::render;

constexpr int kWidth = 750;
constexpr int kHeight = 1334;
// The level camera: half the view's height in world units.
constexpr float kCameraSize = 5;
constexpr float kDrop = 0.06f;
constexpr int kRounds = 31;
constexpr int kFramesPerRound = 20;

enum class Shape { Heap, Stream };

// A small steady wobble, so that drops do not sit on a perfect lattice.
float wobble(int i, int salt) {
    return 0.012f * std::sin(static_cast<float>(i * 12.9898 + salt * 78.233));
}

std::vector<Vec2> dropsFor(Shape shape, int count) {
    std::vector<Vec2> out;
    float d = 2 * kDrop;
    if (shape == Shape::Heap) {
        // Packed rows as water settles, on the floor of a box 4.4 wide.
        int perRow = static_cast<int>(4.4f / d);
        for (int i = 0; i < count; ++i) {
            int row = i / perRow, col = i % perRow;
            float x = -2.2f + (static_cast<float>(col) + (row % 2 ? 0.5f : 0.0f)) * d;
            float y = -4.4f + static_cast<float>(row) * d * 0.866f;
            out.push_back({x + wobble(i, 1), y + wobble(i, 2)});
        }
    } else {
        // One drop per diameter down a path of three strokes across the view, single file
        // while it fits; more drops run beside it as a broader stream.
        const Vec2 path[] = {{-2.4f, 3.8f}, {2.2f, 1.2f}, {-2.2f, -1.4f}, {2.2f, -4.0f}};
        constexpr float kLength = 12;
        int perFile = static_cast<int>(kLength / d);
        int files = (count + perFile - 1) / perFile;
        for (int i = 0; i < count; ++i) {
            int file = i / perFile;
            float s = static_cast<float>(i % perFile) * d + (file % 2 ? d * 0.5f : 0.0f);
            size_t k = 0;
            while (k + 2 < std::size(path) && s > distance(path[k], path[k + 1])) {
                s -= distance(path[k], path[k + 1]);
                ++k;
            }
            Vec2 dir = (path[k + 1] - path[k]).normalized();
            float side =
                (static_cast<float>(file) - static_cast<float>(files - 1) * 0.5f) * d * 0.866f;
            Vec2 p = path[k] + dir * s + Vec2{-dir.y, dir.x} * side;
            out.push_back({p.x + wobble(i, 3), p.y + wobble(i, 4)});
        }
    }
    return out;
}

// The drawing as it was: a wide disc of the edge colour per drop, then a narrower one of
// the body colour, through the same painter.
void drawDiscs(render::Painter& painter, const render::LiquidView& look,
               const std::vector<engine::Node*>& drops) {
    for (const engine::Node* n : drops)
        painter.fillCircle(n->position().xy(), look.radius * look.edgeScale, look.edgeColor);
    for (const engine::Node* n : drops)
        painter.fillCircle(n->position().xy(), look.radius * look.bodyScale, look.bodyColor);
}

struct Scene : BenchWorld {
    std::unique_ptr<render::SdlBackend> backend;
    std::unique_ptr<render::SpriteTextures> textures;
    std::unique_ptr<render::SpriteLibrary> sprites;
    std::unique_ptr<render::MaterialLibrary> materials;
    std::unique_ptr<render::Painter> painter;
    render::LiquidView* liquid = nullptr;
    render::ViewTransform view{{0, 0}, kHeight / (2 * kCameraSize), {0, 0, kWidth, kHeight}};

    Scene(Shape shape, int count) {
        backend = render::SdlBackend::createOffscreen(kWidth, kHeight, log);
        if (!backend) {
            std::fprintf(stderr, "liquid_bench: no offscreen surface\n");
            std::exit(1);
        }
        textures = std::make_unique<render::SpriteTextures>(*backend, log);
        sprites = std::make_unique<render::SpriteLibrary>(resources);
        materials = std::make_unique<render::MaterialLibrary>(resources);
        painter = std::make_unique<render::Painter>(*backend, *textures, *sprites, *materials);
        for (Vec2 p : dropsFor(shape, count)) {
            engine::Node* n = world->createNode("Drop");
            n->setTag("DynamicParticle");
            n->setPosition({p, 0});
        }
        liquid = world->createNode("Water")->add<render::LiquidView>();
        liquid->tags = {"DynamicParticle", "InGlassWater"};
    }

    void frame(const std::function<void()>& drawWater) {
        backend->beginFrame();
        backend->setTarget(nullptr);
        backend->setClip({0, 0, kWidth, kHeight});
        backend->fill({0, 0, kWidth, kHeight}, engine::Color{0.96f, 0.93f, 0.87f, 1});
        painter->begin(view);
        drawWater();
        painter->flush();
        backend->present();
    }
    void empty() {
        frame([] {});
    }
    void surface() {
        frame([this] { liquid->draw(*painter); });
    }
    void discs() {
        frame([this] {
            // As it found its drops: by searching for each tag every frame.
            std::vector<engine::Node*> drops;
            for (const std::string& tag : liquid->tags) {
                for (engine::Node* n : world->findAllWithTag(tag)) drops.push_back(n);
            }
            drawDiscs(*painter, *liquid, drops);
        });
    }
};

const char* nameOf(Shape shape) {
    return shape == Shape::Heap ? "heap" : "stream";
}

void Register(Shape shape, int count) {
    std::string base = std::string(nameOf(shape)) + "/" + std::to_string(count);
    auto add = [&](const char* way, void (Scene::*draw)()) {
        benchmark::RegisterBenchmark(("Liquid/" + base + "/" + way).c_str(),
                                     [shape, count, draw](benchmark::State& state) {
                                         Scene scene(shape, count);
                                         for (auto _ : state) (scene.*draw)();
                                     })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5);
    };
    add("empty", &Scene::empty);
    add("discs", &Scene::discs);
    add("surface", &Scene::surface);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Milliseconds per frame, median over rounds; the three ways take turns within each round.
void Summary(Shape shape, int count) {
    Scene scene(shape, count);
    void (Scene::*ways[3])() = {&Scene::empty, &Scene::discs, &Scene::surface};
    std::vector<double> ms[3];
    for (int round = 0; round < kRounds; ++round) {
        for (int k = 0; k < 3; ++k) {
            int w = (k + round) % 3;
            auto start = std::chrono::steady_clock::now();
            for (int f = 0; f < kFramesPerRound; ++f) (scene.*ways[w])();
            std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            ms[w].push_back(took.count() / kFramesPerRound);
        }
    }
    double empty = median(ms[0]), discs = median(ms[1]), surface = median(ms[2]);
    size_t triangles[3];
    for (int w = 0; w < 3; ++w) {
        scene.painter->resetCounts();
        (scene.*ways[w])();
        triangles[w] = scene.painter->trianglesSent();
    }
    std::printf(
        "%-7s %5d | frame ms: empty %6.3f  discs %6.3f  surface %6.3f | water ms: "
        "discs %6.3f  surface %6.3f | discs / surface %5.2f | triangles: discs %zu  "
        "surface %zu\n",
        nameOf(shape), count, empty, discs, surface, discs - empty, surface - empty,
        (discs - empty) / std::max(surface - empty, 1e-6), triangles[1], triangles[2]);
}

}  // namespace

int main(int argc, char** argv) {
    for (Shape shape : {Shape::Heap, Shape::Stream}) {
        for (int count : {100, 1000}) Register(shape, count);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nmedians of %d rounds of %d frames each, the three ways in turn:\n", kRounds,
                kFramesPerRound);
    for (Shape shape : {Shape::Heap, Shape::Stream}) {
        for (int count : {100, 1000}) Summary(shape, count);
    }
    return 0;
}
