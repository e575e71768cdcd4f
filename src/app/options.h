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
    std::optional<int> level;               // open this level directly
    std::optional<std::string> script;      // pointer input to replay in the level
    bool scriptInScreenUnits = false;       // script positions are reference-screen pixels
    double maxSeconds = 30;                 // game time after the last event without a result
    std::optional<std::string> record;      // write the player's input here
    std::optional<std::string> ads;         // "show", "watch", "skip" or "off"
    std::optional<std::string> playScript;  // a whole session from the main menu, headless
    bool validateLevels = false;
    bool checkLevels = false;  // every level against its own and the others' hints
    bool fullRuns = false;     // with checkLevels: every attempt to the level's own end
    bool levelReport = false;  // the difficulty table, as markdown
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was understood
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usage(const std::string& program);

}  // namespace app
