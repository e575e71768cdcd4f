#pragma once

#include <filesystem>
#include <fstream>

#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/platform/native_bridge.h"

namespace app {

// The desktop's stand-in for the phone's native side. Analytics events are appended as
// JSON lines to a log file; the language is noted; vibration is not available here.
class DesktopBridge final : public engine::NativeBridge {
  public:
    DesktopBridge(std::filesystem::path analyticsFile, const engine::Clock& clock,
                  engine::Logger& log);

    void call(std::string_view method, const Argument& argument) override;
    bool hasVibrator() const override { return false; }
    void vibrate(int64_t) override {}
    void vibrateDefault() override {}
    void cancelVibration() override {}

  private:
    void appendAnalytics(const std::string& event);

    std::filesystem::path analyticsFile_;
    const engine::Clock& clock_;
    engine::Logger& log_;
    std::ofstream analytics_;
    bool reportedFailure_ = false;
};

}  // namespace app
