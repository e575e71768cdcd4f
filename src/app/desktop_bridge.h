#pragma once

#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/node.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/platform/native_bridge.h"

namespace engine {
class World;
}

namespace app {

class AdvertOverlay;

// What the desktop does with an advert request.
enum class AdvertMode {
    Show,   // our own advert screen with a countdown; the player watches or closes it
    Watch,  // every advert completes at once (scripted runs that want the reward)
    Skip,   // every advert is closed at once: nothing is granted; banners still show
    Off,    // no adverts at all: nothing shown, nothing answered
};

// "show", "watch", "skip", "off"; nullopt for anything else.
std::optional<AdvertMode> advertModeFromText(std::string_view text);

// The desktop's stand-in for the phone's native side. Adverts follow the mode: the advert
// screen, or an answer at once, or none. Answers are queued and handed over by pump() on
// the main thread, as a phone's would be. Analytics events are appended as JSON lines to a
// file beside the save file; the language is noted; "vibrate" shakes the view when there
// is one.
class DesktopBridge final : public engine::NativeBridge {
  public:
    struct Settings {
        AdvertMode adverts = AdvertMode::Off;
        double advertSeconds = 5;
        bool hasView = false;  // drawn somewhere: a window or offscreen pictures
    };

    DesktopBridge(std::filesystem::path analyticsFile, const engine::Clock& clock,
                  engine::Logger& log, Settings settings);
    DesktopBridge(std::filesystem::path analyticsFile, const engine::Clock& clock,
                  engine::Logger& log)
        : DesktopBridge(std::move(analyticsFile), clock, log, Settings{}) {}

    // The world the advert screens and the shake appear in; nullptr before it exists and
    // after it is gone. Without one, shown adverts behave as closed at once.
    void attach(engine::World* world);

    void call(std::string_view method, const Argument& argument) override;
    bool hasVibrator() const override { return settings_.hasView; }
    void vibrate(int64_t milliseconds) override;
    void vibrateDefault() override;
    void cancelVibration() override;
    void pump() override;

    AdvertMode mode() const { return settings_.adverts; }
    // The advert screen now up, or nullptr.
    AdvertOverlay* overlay() const;
    engine::Node* banner() const { return banner_.get(); }

  private:
    void showAdvert(std::string_view method, const std::string& request);
    void showBanner();
    void shake(double seconds);
    void queue(std::string message) { queued_.push_back(std::move(message)); }
    void appendAnalytics(const std::string& event);

    std::filesystem::path analyticsFile_;
    const engine::Clock& clock_;
    engine::Logger& log_;
    Settings settings_;
    engine::World* world_ = nullptr;
    engine::NodeRef overlay_;
    engine::NodeRef banner_;
    engine::NodeRef shaker_;
    std::deque<std::string> queued_;
    std::ofstream analytics_;
    bool reportedFailure_ = false;
};

}  // namespace app
