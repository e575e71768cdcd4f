#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::optional<long> frames;
    std::optional<std::string> savePath;
    std::optional<std::string> assetsDir;
    std::optional<std::string> language;  // "zh" or "en"
    std::optional<uint64_t> seed;
    std::optional<std::string> scene;       // a scene to open instead of the main menu
    std::optional<std::string> screenshot;  // PNG written after the last frame
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was understood
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usage(const std::string& program);

}  // namespace app
