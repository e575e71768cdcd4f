/*
 * Turns named requests and vibration calls into things a desktop can do: advert screens, a banner
 * strip, a view shake, log lines and an analytics file. Requests enter through call(), which picks
 * a handler by method name. Advert and banner answers are not delivered on the spot: they gather
 * in queued_ until pump() hands them on. The nodes it puts in the world are held as NodeRefs,
 * checked before reuse, and attach() drops them together with pending answers when the world
 * changes. Callbacks given to the overlay and banner capture this, so the bridge must outlive the
 * world they live in.
 */
#include "app/desktop_bridge.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/advert_banner.h"
#include "app/advert_overlay.h"
#include "app/view_shake.h"
#include "engine/core/world.h"

namespace app {
namespace {

// A phone's short buzz is felt, not seen; on screen a shake shorter than this is lost.
constexpr double kShortestShake = 0.08;
constexpr double kLongestShake = 0.4;
constexpr double kDefaultShake = 0.2;

// Anything but the rewarded request maps to the interstitial answer, so callers pass only the two
// advert names that call() has already matched.
const char* completionOf(std::string_view method) {
    return method == "showRewardsVideoAd" ? "OnShowRewardsVideoAdFinished"
                                          : "OnShowInterstitialAdFinished";
}

}  // namespace

// The match is exact and case-sensitive: "Show" gives nullopt, and bridgeSettingsFor then keeps
// its own default.
std::optional<AdvertMode> advertModeFromText(std::string_view text) {
    if (text == "show") return AdvertMode::Show;
    if (text == "watch") return AdvertMode::Watch;
    if (text == "skip") return AdvertMode::Skip;
    if (text == "off") return AdvertMode::Off;
    return std::nullopt;
}

DesktopBridge::DesktopBridge(std::filesystem::path analyticsFile, const engine::Clock& clock,
                             engine::Logger& log, Settings settings)
    : analyticsFile_(std::move(analyticsFile)), clock_(clock), log_(log), settings_(settings) {}

// Clearing queued_ keeps an answer meant for the previous world from reaching the next one.
void DesktopBridge::attach(engine::World* world) {
    world_ = world;
    overlay_ = {};
    banner_ = {};
    shaker_ = {};
    queued_.clear();
}

// A node can be marked destroyed while its reference still resolves, so both are tested before the
// component is handed out.
AdvertOverlay* DesktopBridge::overlay() const {
    engine::Node* node = overlay_.get();
    if (!node || node->isDestroyed()) return nullptr;
    return node->get<AdvertOverlay>();
}

// An argument of an unexpected type is ignored for analytics and language, while an advert request
// still goes ahead with empty text, which only the log lines use.
void DesktopBridge::call(std::string_view method, const Argument& argument) {
    if (method == "setAnalytics") {
        if (auto* event = std::get_if<std::string>(&argument)) appendAnalytics(*event);
        return;
    }
    if (method == "setLanguage") {
        if (auto* language = std::get_if<int32_t>(&argument)) {
            log_.debug("display language " + std::to_string(*language));
        }
        return;
    }
    if (method == "showRewardsVideoAd" || method == "showInterstitialAd") {
        auto* request = std::get_if<std::string>(&argument);
        showAdvert(method, request ? *request : std::string());
        return;
    }
    if (method == "showBannerAd") {
        showBanner();
        return;
    }
    log_.warning("the native side has no call \"" + std::string(method) + "\"");
}

void DesktopBridge::showAdvert(std::string_view method, const std::string& request) {
    switch (settings_.adverts) {
        case AdvertMode::Off:
            log_.debug("advert off: " + std::string(method) + " " + request);
            return;
        case AdvertMode::Skip:
            // The same as a player who closes the advert at once: no message, no reward.
            log_.debug("advert skipped: " + std::string(method) + " " + request);
            return;
        case AdvertMode::Watch:
            // The finished message goes out with the next pump(), so the caller returns from its
            // request before the answer arrives.
            queue(completionOf(method));
            return;
        case AdvertMode::Show:
            break;
    }
    // A new request takes the place of one still showing, as the game's stored action
    // does: the old one is closed unfinished.
    if (AdvertOverlay* showing = overlay()) showing->close();
    if (!world_) {
        log_.debug("advert not shown (nowhere to show it): " + std::string(method));
        return;
    }
    auto kind = method == "showRewardsVideoAd" ? AdvertOverlay::Kind::Rewarded
                                               : AdvertOverlay::Kind::Interstitial;
    // Chosen now and captured by value, because the overlay may finish long after the method view
    // has gone.
    std::string message = completionOf(method);
    AdvertOverlay* opened = AdvertOverlay::open(*world_, kind, settings_.advertSeconds,
                                                [this, message] { queue(message); });
    overlay_ = opened ? opened->node().ref() : engine::NodeRef{};
}

// Skip and Watch still show the strip; only Off suppresses it. With no world the banner is
// reported as shown although nothing appears, so a caller waiting for the answer still gets one.
void DesktopBridge::showBanner() {
    if (settings_.adverts == AdvertMode::Off) return;
    if (!world_) {
        queue("OnShowBannerAdFinished");
        return;
    }
    // One strip at a time, reported when it appears: the game makes a mask for each
    // report, and a strip already up needs no second one.
    engine::Node* strip = banner_.get();
    // A strip that was closed counts as gone, so the next request opens a new one and reports it
    // again.
    if (strip && !strip->isDestroyed()) return;
    strip = openAdvertBanner(*world_, [this] { queue("OnCloseBanner"); });
    banner_ = strip ? strip->ref() : engine::NodeRef{};
    if (strip) queue("OnShowBannerAdFinished");
}

// Milliseconds become seconds held between the two limits: 15 ms is raised to 0.08 s, 250 ms stays
// 0.25 s and 1000 ms is cut to 0.4 s.
void DesktopBridge::vibrate(int64_t milliseconds) {
    shake(std::clamp(static_cast<double>(milliseconds) / 1000.0, kShortestShake, kLongestShake));
}

void DesktopBridge::vibrateDefault() {
    shake(kDefaultShake);
}

void DesktopBridge::cancelVibration() {
    engine::Node* node = shaker_.get();
    if (auto* shaker = node ? node->get<ViewShake>() : nullptr) shaker->stop();
}

// One shaker node is made on first use and restarted for later shakes. It is kept across scene
// loads, and is made again if it has been destroyed.
void DesktopBridge::shake(double seconds) {
    if (!world_ || !settings_.hasView) return;
    engine::Node* node = shaker_.get();
    if (!node || node->isDestroyed()) {
        node = world_->createNode("ViewShake");
        world_->keepAcrossLoads(node);
        node->add<ViewShake>();
        shaker_ = node->ref();
    }
    node->get<ViewShake>()->start(seconds);
}

void DesktopBridge::pump() {
    // Answers queued while these run wait for the next frame, like any other.
    std::deque<std::string> due;
    // Swapping first also means a handler that queues another answer cannot disturb the loop over
    // due.
    due.swap(queued_);
    for (const std::string& message : due) deliver(message, {});
}

// The file is opened at the first event, so a run that sends none creates neither file nor folder.
// If opening fails, later events try again, but the warning is logged once.
void DesktopBridge::appendAnalytics(const std::string& event) {
    if (analyticsFile_.empty()) return;  // a session kept in memory keeps no analytics file
    if (!analytics_.is_open()) {
        std::error_code ec;
        std::filesystem::create_directories(analyticsFile_.parent_path(), ec);
        // The folder error in ec is not examined, since a missing folder makes this open fail and
        // the check below reports it. Append mode keeps the lines of earlier runs.
        analytics_.open(analyticsFile_, std::ios::app);
    }
    if (!analytics_) {
        if (!reportedFailure_) {
            log_.warning("cannot write analytics to " + analyticsFile_.string());
            reportedFailure_ = true;
        }
        return;
    }
    nlohmann::ordered_json line;
    line["time"] = clock_.nowLocal().toText();
    line["event"] = event;
    analytics_ << line.dump() << '\n';
    // Flushed per event, so lines already handed over are not left in the stream's buffer if the
    // run ends abruptly.
    analytics_.flush();
}

}  // namespace app
