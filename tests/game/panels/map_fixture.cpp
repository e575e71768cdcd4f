/*
 * Builds and takes down a complete game world for the panel tests, on a manual clock, seeded
 * random numbers and an in-memory store. start() wires up the systems and loads the main menu,
 * reopen() loads the level map, and open() does both. Nothing moves until frames run, so drag()
 * and tap() queue their pointer events and then run enough frames to play them. The store belongs
 * to the fixture and not to the world, so it outlives stop() and a later start() finds the same
 * save.
 */
#include "map_fixture.h"

#include "../game_fixture.h"

#include <cstdlib>
#include <filesystem>

#include "engine/render/null_backend.h"
#include "engine/render/sdl_backend.h"
#include "game/config/conf.h"
#include "game/core/game_host.h"
#include "game/core/player_system.h"
#include "game/game_setup.h"
#include "game/panels/level_item.h"
#include "game/panels/level_selection_panel.h"
#include "game/panels/levels_scroll_rect_helper.h"
#include "game/services/global.h"

namespace game_testing {

void TenLevels() {
    using ServerBase::Config::Conf;
    for (auto it = Conf::Level.begin(); it != Conf::Level.end();) {
        // erase() hands back the next iterator; stepping on from the erased one would be invalid.
        it = it->first > 10 ? Conf::Level.erase(it) : std::next(it);
    }
    for (auto& [id, level] : Conf::Level) level.fromSection = 1;
    Conf::Section.at(2).unlock = 20;
}

void TenLevelsInTwoSections() {
    TenLevels();
    for (int id = 6; id <= 10; ++id) ServerBase::Config::Conf::Level.at(id).fromSection = 2;
}

MapFixture::MapFixture() {
    game::registerGameComponents(registry);
    store = engine::SettingsStore::inMemory(log);
}

MapFixture::~MapFixture() {
    stop();
}

void MapFixture::stop() {
    // Nodes go first, while the systems still exist; the renderer is unhooked before it is
    // destroyed, because the world was given only a raw pointer to it. The checks let the
    // destructor run after an explicit stop() or without any start().
    if (world) world->clear();
    if (world && renderer) world->removeSystem(renderer.get());
    renderer.reset();
    world.reset();
    ResetGameStatics();
}

void MapFixture::open(const std::function<void()>& beforeMap) {
    start();
    reopen(beforeMap);
}

void MapFixture::start() {
    world =
        std::make_unique<engine::World>(engine::Services{log, clock, random, resources}, registry);
    // The world gets plain pointers to the fixture's members. They are declared before the world
    // and so are destroyed after it.
    world->addSystem(&input);
    world->addSystem(&canvases);
    world->addSystem(&uiInput);
    world->addSystem(&tweens);
    std::unique_ptr<engine::render::RenderBackend> backend =
        engine::render::SdlBackend::createOffscreen(Width, Height, log);
    // Noted before the backend is moved away; screenshot() depends on it.
    offscreen = backend != nullptr;
    if (!backend) backend = std::make_unique<engine::render::NullBackend>(Width, Height);
    renderer = std::make_unique<engine::render::Renderer>(*world, std::move(backend));
    world->addSystem(renderer.get());
    input.setMapper(renderer.get());
    canvases.setScreenSize({static_cast<float>(Width), static_cast<float>(Height)});
    world->addFrameEndHook([this] { store->commit(); });
    // Attached before the first load, so the world, store and bridge are in place when the menu
    // starts.
    GameHost::Attach(world.get(), store.get(), &bridge);
    world->loadSceneNow("MainMenu");
    frames(3);
}

void MapFixture::reopen(const std::function<void()>& beforeMap) {
    if (beforeMap) beforeMap();
    world->loadSceneNow("LevelMenu");
    frames(2);
}

void MapFixture::frames(int n) {
    for (int i = 0; i < n; ++i) world->frame(1.0 / 60.0);
}

void MapFixture::pointer(std::vector<engine::input::PointerEvent> events) {
    // Turns script times into world times: 0.1 becomes 2.1 when the world stands at 2.0.
    for (auto& e : events) e.time += world->time().time;
    input.play(std::move(events), false);
}

void MapFixture::drag(float y, float fromX, float toX, double seconds) {
    using engine::input::PointerAction;
    std::vector<engine::input::PointerEvent> events;
    events.push_back({0.02, PointerAction::Down, {fromX, y}});
    constexpr int kSteps = 10;
    // With the default 0.3 seconds the press is at 0.02, the moves run from 0.05 to 0.32 and the
    // release is at 0.34.
    for (int i = 1; i <= kSteps; ++i) {
        float x = fromX + (toX - fromX) * static_cast<float>(i) / kSteps;
        events.push_back({0.02 + seconds * i / kSteps, PointerAction::Move, {x, y}});
    }
    events.push_back({0.04 + seconds, PointerAction::Up, {toX, y}});
    pointer(std::move(events));
    // The parameter hides the method of the same name, hence this->. The run ends 0.06 seconds
    // after the release.
    this->seconds(seconds + 0.1);
}

bool MapFixture::tap(const engine::Node& node) {
    using engine::input::PointerAction;
    // A node shown or moved since the last frame needs a fresh layout before its rectangle is
    // read.
    canvases.refreshLayout();
    auto rect = canvases.screenRectOf(node);
    if (!rect) return false;
    engine::Vec2 middle{rect->x + rect->width / 2, rect->y + rect->height / 2};
    pointer({{0.02, PointerAction::Down, middle}, {0.1, PointerAction::Up, middle}});
    frames(10);
    // Says that the tap was sent, not that the node reacted to it.
    return true;
}

void MapFixture::screenshot(const std::string& name) {
    const char* dir = std::getenv("INKFLOW_SCREENSHOT_DIR");
    // An empty variable counts as unset, and without an offscreen surface there is no picture to
    // save.
    if (!dir || !*dir || !offscreen) return;
    renderer->requestScreenshot(std::filesystem::path(dir) / (name + ".png"));
    frames(1);
}

LevelSelectionPanel& MapFixture::panel() const {
    return *world->find("Canvas/LevelPanel")->get<LevelSelectionPanel>();
}

std::vector<LevelItem*> MapFixture::entries() const {
    auto* helper = world->find("Canvas/LevelPanel/LevelsScrollRect")->get<LevelsScrollRectHelper>();
    return helper ? helper->levelItems : std::vector<LevelItem*>{};
}

LevelItem* MapFixture::entry(int id) const {
    for (LevelItem* item : entries()) {
        if (item->levelId == id) return item;
    }
    return nullptr;
}

}  // namespace game_testing
