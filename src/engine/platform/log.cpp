/*
 * Drops lines below the minimum level and hands the rest to the sink, or to stderr when none is
 * set; CapturedLog's sink appends to the list its queries search.
 */
#include "engine/platform/log.h"

#include <cstdio>

namespace engine {

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Logger::setSink(Sink sink) {
    std::lock_guard lock(mutex_);
    sink_ = std::move(sink);
}

void Logger::write(LogLevel level, std::string_view message) {
    if (level < minimum_) return;
    std::lock_guard lock(mutex_);
    if (sink_) {
        // The sink runs under the non-recursive mutex_, so it must not call back into this logger.
        sink_(level, message);
        return;
    }
    std::fprintf(stderr, "inkflow %s: %.*s\n", logLevelName(level),
                 static_cast<int>(message.size()), message.data());
}

Logger::Sink CapturedLog::sink() {
    // Captures this, so the CapturedLog must outlive every use of the sink.
    return [this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    };
}

bool CapturedLog::contains(std::string_view fragment) const {
    return count(fragment) > 0;
}

size_t CapturedLog::count(std::string_view fragment) const {
    size_t n = 0;
    for (const auto& line : lines_) {
        if (line.text.find(fragment) != std::string::npos) ++n;
    }
    return n;
}

}  // namespace engine
