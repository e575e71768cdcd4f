/*
 * Resets the static config tables, the GameHost wiring and the parameter logger around each test,
 * so nothing loaded or attached by one test reaches the next. In between, tests write JSON tables
 * to a scratch folder and count captured log lines by level.
 */
#include "config_fixture.h"

#include "game/config/conf.h"
#include "game/config/global_params.h"
#include "game/core/game_host.h"

namespace config_test {

void ConfigTest::SetUp() {
    ServerBase::Config::Conf::Reset();
    store = engine::SettingsStore::inMemory(log);
    GameHost::Attach(nullptr, store.get(), nullptr);
    GlobalParams::SetLogger(&log);
}

void ConfigTest::TearDown() {
    // The logger and store are members of the fixture, so the static references to them go first,
    // while both still exist.
    GlobalParams::SetLogger(nullptr);
    GameHost::Reset();
    ServerBase::Config::Conf::Reset();
}

void ConfigTest::writeTable(const std::string& table, const std::string& text) const {
    assets.write("Json/" + table + ".json", text);
}

namespace {
size_t linesAt(const engine::CapturedLog& captured, engine::LogLevel level) {
    size_t n = 0;
    for (const auto& line : captured.lines()) n += line.level == level ? 1 : 0;
    return n;
}
}  // namespace

size_t ConfigTest::errorLines() const {
    return linesAt(captured, engine::LogLevel::Error);
}
size_t ConfigTest::warningLines() const {
    return linesAt(captured, engine::LogLevel::Warning);
}

}  // namespace config_test
