#pragma once

#include <string_view>

// The game's debug log: silent unless PlayerSystem::IsDebug is set.
class MDebug {
  public:
    MDebug() = delete;
    static void Log(std::string_view text);
    static void LogError(std::string_view text);
};
