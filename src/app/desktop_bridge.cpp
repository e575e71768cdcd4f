#include "app/desktop_bridge.h"

#include <nlohmann/json.hpp>

namespace app {

DesktopBridge::DesktopBridge(std::filesystem::path analyticsFile, const engine::Clock& clock,
                             engine::Logger& log)
    : analyticsFile_(std::move(analyticsFile)), clock_(clock), log_(log) {}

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
    // Adverts have no desktop presentation yet: a request is noted and never completes,
    // which grants nothing, the same as an advert the player did not finish.
    log_.debug("native call " + std::string(method) + " (no desktop advert yet)");
}

void DesktopBridge::appendAnalytics(const std::string& event) {
    if (analyticsFile_.empty()) return;  // a session kept in memory keeps no analytics file
    if (!analytics_.is_open()) {
        std::error_code ec;
        std::filesystem::create_directories(analyticsFile_.parent_path(), ec);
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
    analytics_.flush();
}

}  // namespace app
