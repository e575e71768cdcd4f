#pragma once

#include <string>

namespace engine {
class Logger;
}

// The IDs of the global parameters the game reads (rows of the Global table).
namespace GlobalParamId {
constexpr int HintCost = 1;
constexpr int StartCoins = 2;
constexpr int VideoCoins = 3;
constexpr int FailTimesForInterstitial = 4;
constexpr int ManyCoinsVideoCoins = 6;
constexpr int ManyCoinsWaitSeconds = 7;
constexpr int LevelsWithoutInterstitial = 8;
constexpr int LevelsBetweenInterstitials = 9;
constexpr int MaxEnergy = 10;
constexpr int SecondsPerEnergy = 12;
constexpr int VideoEnergy = 13;
constexpr int FreeDialWaitSeconds = 14;
constexpr int FailTimesForHintFinger = 17;
constexpr int StoreRedDotChance = 19;
constexpr int BackMainInterstitialChance = 20;
}  // namespace GlobalParamId

// Reads global parameters from Conf::Global. They are stored as text; most readers want
// a number, a few show the text as it is.
//
// Problems (a parameter missing, or not a number) are data errors that must not stop
// play, so they are logged and a neutral value is used. The lines go to the logger
// given to SetLogger, or else to the game's log; GlobalConfig reports
// through the same one.
struct GlobalParams {
    // The stored text; empty when the parameter is absent.
    static std::string Text(int id);
    // The stored text as a whole number (surrounding spaces and a sign allowed); 0 and
    // one error line when the parameter is absent or not a whole number.
    static int Int(int id);

    // nullptr goes back to the game's log. The logger must outlive its use here.
    static void SetLogger(engine::Logger* log);
    static engine::Logger& Log();
};
