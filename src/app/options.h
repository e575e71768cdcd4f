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
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was understood
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usage(const std::string& program);

}  // namespace app
