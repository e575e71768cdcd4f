#include "app/game_app.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <nlohmann/json.hpp>

#include "app/advert_sandbox.h"
#include "app/desktop_bridge.h"
#include "app/engine_systems.h"
#include "app/level_check.h"
#include "app/level_play.h"
#include "app/level_report.h"
#include "app/play_script_runner.h"
#include "app/save_location.h"
#include "app/stop_signal.h"
#include "app/window_events.h"
#include "engine/core/world.h"
#include "engine/input/pointer_script.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/render/sdl_backend.h"
#include "engine/resources/resources.h"
#include "engine/store/settings_store.h"
#include "game/config/conf.h"
#include "game/core/game_host.h"
#include "game/core/player_system.h"
#include "game/game_setup.h"

namespace app {
namespace {

#ifdef __EMSCRIPTEN__
constexpr bool kInBrowser = true;
#else
constexpr bool kInBrowser = false;
#endif

constexpr double kFrameSeconds = 1.0 / 60.0;

// What a headless run leaves in the save file, as one JSON line, so scripts and tests
// can see that progress carries from one run to the next.
void printProgress(const std::filesystem::path& savePath, bool hadProgress) {
    nlohmann::ordered_json j;
    j["save"] = savePath.string();
    j["hadProgress"] = hadProgress;
    j["coins"] = PlayerSystem::GetCoin();
    j["maxLevel"] = PlayerSystem::GetMaxLevel();
    j["energy"] = PlayerSystem::GetEnergy();
    j["pencil"] = PlayerSystem::GetPencilUseId();
    j["loginStreak"] = PlayerSystem::GetContinuousEnterGameDays();
    j["lastStart"] = PlayerSystem::GetLastEnterGameTime().toText();
    std::cout << j.dump() << std::endl;
}

// The whole script, or false with `why` set. A folder opens as an empty stream on some
// systems and would pass as an empty script; a device might never end.
bool readScript(const std::string& path, std::string& text, std::string& why) {
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    if (std::filesystem::is_directory(status)) {
        why = "it is a folder, not a file";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        why = "it is not a regular file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "it cannot be opened";
        return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    if (in.bad()) {
        why = "reading it failed";
        return false;
    }
    text = all.str();
    return true;
}

// Every level of the table (or the one asked for), its hint drawn as strokes; one line
// per level.
int validateLevels(engine::World& world, EngineSystems& systems, std::optional<int> only) {
    LevelPlayer player(world, systems);
    // Each level started as the level check starts it, so that the two agree on a close
    // call. Nothing is drawn, but the renderer still looks up the art each drawable would
    // draw with, so a level asking for art that does not ship fails here.
    player.alignStart = true;
    FreshPhysics fresh(world, systems);
    int failures = 0;
    double played = 0;
    auto started = std::chrono::steady_clock::now();
    for (const auto& [id, row] : ServerBase::Config::Conf::Level) {
        if (stopRequested()) return stopExitStatus();
        if (only && id != *only) continue;
        std::string error;
        // Art or templates a level asks for and does not find fail it as surely as a
        // hint that does not win: a player would see the hole.
        size_t missingBefore = world.resources().missingCount();
        fresh.beforeEnter();
        bool entered = player.enter(id, error);
        fresh.afterEnter();
        if (!entered) {
            std::cout << "level " << id << ": cannot start: " << error << std::endl;
            ++failures;
            continue;
        }
        LevelOutcome outcome = player.play(player.hintScript(), true, 30);
        played += outcome.seconds;
        size_t missing = world.resources().missingCount() - missingBefore;
        std::cout << "level " << id << ": " << (outcome.won ? "won" : "NOT WON") << ", "
                  << outcome.stars << " stars, " << outcome.counted << "/" << outcome.goal
                  << " counted, ink left " << static_cast<int>(outcome.inkLeft * 100) << "%";
        if (missing > 0) std::cout << ", " << missing << " MISSING RESOURCE(S)";
        std::cout << std::endl;
        if (!outcome.won || missing > 0) ++failures;
    }
    std::cout << (failures == 0 ? "all levels won"
                                : std::to_string(failures) + " level(s) not won or incomplete")
              << std::endl;
    // How far ahead of a player the check runs, entering the levels included.
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::ostringstream speed;
    speed.precision(3);
    speed << played << " s of play in " << wall << " s";
    if (wall > 0) speed << ", " << played / wall << " x real time";
    std::cout << speed.str() << std::endl;
    return failures == 0 ? 0 : 1;
}

// What one run is made of, in the order it is built (and so torn down in reverse). On the
// heap, so that in a browser the frame loop can keep it after runGame has returned.
struct RunParts {
    RunParts(uint64_t seed, std::filesystem::path assets)
        : random(seed), resources(std::move(assets), log) {}
    engine::Logger log;
    engine::SystemClock clock;
    engine::Random random;
    engine::Resources resources;
    std::unique_ptr<engine::SettingsStore> store;
    engine::ComponentRegistry registry;
    std::optional<DesktopBridge> bridge;
    std::optional<engine::World> world;
    std::unique_ptr<EngineSystems> systems;

    // A run ends in this order: the world emptied (its components' last words), what they
    // stored committed, then the systems and the game's static state.
    void leaveWorld(bool commit) {
        world->clear();
        if (commit) store->commit();
    }
    void shutDown() {
        systems.reset();
        GameHost::Reset();
    }
};

// The pointer input of this run as a script that replays it.
void writeRecording(const Options& options, const engine::input::InputSystem& input) {
    if (!options.record) return;
    std::ofstream out(*options.record);
    out << engine::input::formatPointerScript(input.history());
    if (!out) std::cerr << "inkflow: cannot write the recording " << *options.record << std::endl;
}

#ifdef __EMSCRIPTEN__
// The window's frame loop in a browser: called once per animation frame, it owns the run
// once runGame has returned, and ends it when the page asks SDL to quit.
class BrowserLoop {
  public:
    static void start(std::unique_ptr<RunParts> run, const Options& options) {
        auto* loop = new BrowserLoop(std::move(run), options);
        emscripten_set_main_loop_arg(&BrowserLoop::step, loop, 0, false);
    }

  private:
    // Animation frames come at the display's rate; a game asking for fewer frames skips
    // some. One that comes this much early still counts as on time.
    static constexpr double kEarlySeconds = 0.004;

    BrowserLoop(std::unique_ptr<RunParts> run, Options options)
        : run_(std::move(run)),
          options_(std::move(options)),
          last_(std::chrono::steady_clock::now()) {}

    static void step(void* self) { static_cast<BrowserLoop*>(self)->frame(); }

    void frame() {
        RunParts& run = *run_;
        if (stopRequested() || !events_.pump(*run.systems->window(), run.systems->input)) {
            finish();
            return;
        }
        auto now = std::chrono::steady_clock::now();
        double delta = std::chrono::duration<double>(now - last_).count();
        if (delta < 1.0 / run.world->targetFrameRate() - kEarlySeconds) return;
        last_ = now;
        run.world->frame(delta);
    }

    void finish() {
        emscripten_cancel_main_loop();
        RunParts& run = *run_;
        writeRecording(options_, run.systems->input);
        run.leaveWorld(true);
        run.shutDown();
        delete this;
    }

    std::unique_ptr<RunParts> run_;
    Options options_;
    WindowEvents events_;
    std::chrono::steady_clock::time_point last_;
};
#endif

Presentation presentationFor(const Options& options) {
    if (options.screenshot) return Presentation::Offscreen;
    if (options.validateLevels || options.checkLevels || options.levelReport)
        return Presentation::Hidden;
    return options.headless ? Presentation::Hidden : Presentation::Window;
}

// Adverts a player would see where something is drawn; none where nothing is (headless
// runs are tests and scripted play, which ask for the mode they need).
DesktopBridge::Settings bridgeSettingsFor(const Options& options) {
    DesktopBridge::Settings settings;
    bool drawn = presentationFor(options) != Presentation::Hidden;
    settings.hasView = drawn;
    settings.adverts = drawn ? AdvertMode::Show : AdvertMode::Off;
    if (options.ads) settings.adverts = advertModeFromText(*options.ads).value_or(settings.adverts);
    return settings;
}

}  // namespace

int runGame(const Options& options) {
    // From the start, so that a signal during start-up still ends the run the usual way.
    installStopHandlers();
    // A bad script is the caller's mistake: say where, before anything starts.
    std::vector<engine::input::PointerEvent> script;
    if (options.script) {
        std::string text, why;
        if (!readScript(*options.script, text, why)) {
            std::cerr << "inkflow: cannot read the script " << *options.script << ": " << why
                      << std::endl;
            return 2;
        }
        auto parsed = engine::input::parsePointerScript(text);
        if (!parsed.ok()) {
            std::cerr << "inkflow: " << *options.script << ": " << parsed.error << std::endl;
            return 2;
        }
        if (!options.level) {
            std::cerr << "inkflow: --script needs --level N" << std::endl;
            return 2;
        }
        script = std::move(parsed.events);
    }
    std::vector<PlayCommand> session;
    if (options.playScript) {
        std::string text, why;
        if (!readScript(*options.playScript, text, why)) {
            std::cerr << "inkflow: cannot read the play script " << *options.playScript << ": "
                      << why << std::endl;
            return 2;
        }
        auto parsed = parsePlayScript(text);
        if (!parsed.ok()) {
            std::cerr << "inkflow: " << *options.playScript << ": " << parsed.error << std::endl;
            return 2;
        }
        session = std::move(parsed.commands);
    }
    // A window nobody can see would be a game played to no one: say so before the save
    // file or anything else is touched.
    if (presentationFor(options) == Presentation::Window &&
        !engine::render::SdlBackend::hasDisplay()) {
        std::cerr << "no display: set DISPLAY or use --headless" << std::endl;
        return 1;
    }

    uint64_t seed = options.seed.value_or(
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    auto run = std::make_unique<RunParts>(seed, options.assetsDir.value_or(INKFLOW_ASSETS_DIR));
    engine::Logger& log = run->log;
    engine::SystemClock& clock = run->clock;
    engine::Resources& resources = run->resources;

    std::filesystem::path savePath =
        options.savePath ? std::filesystem::path(*options.savePath) : defaultSavePath();

    // Broken game data stops the game here, before anything runs on half-read tables.
    if (!ServerBase::Config::Conf::InitConfSettings(resources)) {
        std::cerr << "inkflow: cannot start: " << ServerBase::Config::Conf::LastError()
                  << std::endl;
        return 1;
    }

    // The check and the report play thousands of attempts: they leave the player's own
    // progress alone unless told which save to use.
    bool judging = options.checkLevels || options.levelReport;
    auto& store = run->store;
    store = judging && !options.savePath ? engine::SettingsStore::inMemory(log)
                                         : engine::SettingsStore::openFile(savePath, log, clock);
    engine::ComponentRegistry& registry = run->registry;
    game::registerGameComponents(registry);
    registry.add<AdvertSandbox>("AdvertSandbox");
    DesktopBridge& bridge =
        run->bridge.emplace(analyticsFileFor(*store), clock, log, bridgeSettingsFor(options));
    engine::World& world =
        run->world.emplace(engine::Services{log, clock, run->random, resources}, registry);
    bridge.attach(&world);
    world.addFrameEndHook([&store] { store->commit(); });
#ifdef __EMSCRIPTEN__
    // After a commit that wrote something, the page copies the save folder to the browser's
    // storage; it paces the copies.
    world.addFrameEndHook([&store, written = store->committedTransactions()]() mutable {
        if (store->committedTransactions() == written) return;
        written = store->committedTransactions();
        EM_ASM({
            if (Module.inkflowSaveChanged) Module.inkflowSaveChanged();
        });
    });
#endif

    Presentation how = presentationFor(options);
    auto& systems = run->systems;
    systems = EngineSystems::create(world, how, resources, log);
    if (!systems) {
        std::cerr << "inkflow: cannot start: "
                  << (how == Presentation::Window
                          ? "no window could be opened (is there a display? try --headless)"
                          : "no drawing surface could be made")
                  << std::endl;
        return 1;
    }

    GameHost::Attach(&world, store.get(), &bridge);
    systems->input.keepHistory(options.record.has_value());
    if (options.language) {
        GameHost::SetLanguageOverride(*options.language == "en" ? Define::Language::English
                                                                : Define::Language::Chinese);
    }

    bool hadProgress = store->has("IsFirstPlayGame");
    if (options.playScript) {
        PlayScriptRunner runner(world, *systems);
        PlayRunOutcome outcome = runner.run(session);
        std::cout << runner.jsonLine(outcome) << std::endl;
        writeRecording(options, systems->input);
        run->leaveWorld(true);
        run->shutDown();
        if (outcome.stopped) return stopExitStatus();
        return outcome.ok ? 0 : 1;
    }
    if (options.validateLevels) {
        int status = validateLevels(world, *systems, options.level);
        run->leaveWorld(false);
        run->shutDown();
        return stopRequested() ? stopExitStatus() : status;
    }
    if (judging) {
        int status = options.checkLevels ? checkLevels(world, *systems,
                                                       {options.level, options.fullRuns}, std::cout)
                                         : levelReport(world, *systems, std::cout);
        run->leaveWorld(false);
        run->shutDown();
        return stopRequested() ? stopExitStatus() : status;
    }
    if (options.level) {
        LevelPlayer player(world, *systems);
        player.resultPass = bridgeSettingsFor(options).adverts == AdvertMode::Show
                                ? LevelPlayer::ResultPass::Look
                                : LevelPlayer::ResultPass::Play;
        std::string error;
        if (!player.enter(*options.level, error)) {
            std::cerr << "inkflow: cannot start: " << error << std::endl;
            run->leaveWorld(false);
            run->shutDown();
            return 1;
        }
        // A desktop window plays by hand and leaves a script be. A page that asks for a
        // scripted attempt (index.html?level=N&script=...) has it played at the fixed step
        // before the browser takes the frames, as a headless run plays it, so it reports the
        // same line; the level is then left on the page as it ended.
        if (options.script && (how != Presentation::Window || kInBrowser)) {
            LevelOutcome outcome =
                player.play(std::move(script), !options.scriptInScreenUnits, options.maxSeconds);
            std::cout << toJsonLine(outcome) << std::endl;
            if (how != Presentation::Window) {
                writeRecording(options, systems->input);
                if (options.screenshot) {
                    // The level as the attempt left it.
                    systems->renderer->requestScreenshot(*options.screenshot);
                    systems->renderer->drawFrame();
                }
                run->leaveWorld(true);
                run->shutDown();
                return stopExitStatus();
            }
        }
    }
    std::string firstScene = options.scene.value_or("MainMenu");
    if (!options.level && firstScene != "MainMenu" && world.buildIndexOf(firstScene) >= 0) {
        // The game's own scenes stand on the start-up that the main menu runs.
        if (world.loadSceneNow("MainMenu")) {
            for (int i = 0; i < 3; ++i) world.frame(kFrameSeconds);
        }
    }
    if (!options.level && !world.loadSceneNow(firstScene)) {
        log.error("cannot start: the scene \"" + firstScene + "\" did not load");
        run->shutDown();
        return 1;
    }

    // Headless and offscreen runs advance a fixed 1/60 s per frame as fast as they can,
    // so a run gives the same result on a fast machine and a slow one.
    bool paced = how == Presentation::Window;
#ifdef __EMSCRIPTEN__
    // A page draws only between calls into the game, so the browser runs the frames.
    if (paced) {
        BrowserLoop::start(std::move(run), options);
        return 0;
    }
#endif
    long frames = options.frames.value_or(options.screenshot ? 1 : -1);
    bool screenshotOk = true;
    WindowEvents events;
    auto last = std::chrono::steady_clock::now();
    for (long frame = 0; !stopRequested() && (frames < 0 || frame < frames); ++frame) {
        double delta = kFrameSeconds;
        if (paced) {
            if (!events.pump(*systems->window(), systems->input)) break;
            auto next = last + std::chrono::duration<double>(1.0 / world.targetFrameRate());
            std::this_thread::sleep_until(next);
            auto now = std::chrono::steady_clock::now();
            delta = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        if (options.screenshot && frame == frames - 1) {
            systems->renderer->requestScreenshot(*options.screenshot,
                                                 [&](bool ok) { screenshotOk = ok; });
        }
        world.frame(delta);
    }

    writeRecording(options, systems->input);
    run->leaveWorld(true);
    if (options.headless && !options.scene && !options.level) printProgress(savePath, hadProgress);
    run->shutDown();
    if (stopRequested()) return stopExitStatus();
    if (options.screenshot && !screenshotOk) {
        std::cerr << "inkflow: the screenshot could not be written to " << *options.screenshot
                  << std::endl;
        return 1;
    }
    return 0;
}

}  // namespace app
