#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/log.h"
#include "engine/resources/resources.h"
#include "engine/store/settings_store.h"
#include "temp_dir.h"

namespace config_test {

// A scratch assets folder, removed when the test ends.
using ScratchAssets = testing_support::TempDir;

// Scratch assets, a captured log and an in-memory save store wired into GameHost; every
// static table and hook the tests touch is put back afterwards.
class ConfigTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes Json/<table>.json.
    void writeTable(const std::string& table, const std::string& text) const;
    size_t errorLines() const;
    size_t warningLines() const;

    ScratchAssets assets;
    engine::CapturedLog captured;
    engine::Logger log{captured.sink()};
    engine::Resources resources{assets.path(), log};
    std::unique_ptr<engine::SettingsStore> store;
};

}  // namespace config_test
