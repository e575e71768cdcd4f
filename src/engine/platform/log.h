#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

const char* logLevelName(LogLevel level);

// One logger per running game, handed to the services that report problems.
// Lines go to stderr unless a sink is set (tests capture them that way).
class Logger {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    Logger() = default;
    explicit Logger(Sink sink) : sink_(std::move(sink)) {}

    void setSink(Sink sink);
    void setMinimumLevel(LogLevel level) { minimum_ = level; }

    void debug(std::string_view message) { write(LogLevel::Debug, message); }
    void info(std::string_view message) { write(LogLevel::Info, message); }
    void warning(std::string_view message) { write(LogLevel::Warning, message); }
    void error(std::string_view message) { write(LogLevel::Error, message); }
    void write(LogLevel level, std::string_view message);

  private:
    Sink sink_;
    LogLevel minimum_ = LogLevel::Info;
    std::mutex mutex_;
};

// Collects lines in memory; handy for tests that assert on what was reported.
class CapturedLog {
  public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    Logger::Sink sink();
    const std::vector<Line>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    size_t count(std::string_view fragment) const;
    void clear() { lines_.clear(); }

  private:
    std::vector<Line> lines_;
};

}  // namespace engine
