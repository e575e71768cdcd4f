#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/platform/date_time.h"
#include "game/config/define.h"
#include "game/core/change_events.h"

namespace engine {
class Node;
class Clock;
}  // namespace engine

// The player's state: in-memory fields every part of the game reads and writes, the
// stored settings behind typed accessors (the only code that touches the save store),
// a few rules over both, and the change events that carry state changes to the screens.
//
// A change follows one pattern: set the field, call the setter with the field's new
// value, raise the event.
class PlayerSystem : public PlayerSystemEvents {
  public:
    PlayerSystem() = delete;

    // --- in-memory state -------------------------------------------------------------
    static bool IsDebug;
    static int CurrentLevel;
    static int MaxLevel;
    static int Coins;
    static int Energy;
    static float PenPercent;
    static bool IsFirstStartGame;
    static int CurrentLevelStars;
    static bool InitJsonData;
    static bool CanDrawLine;
    static bool IsFirstPlayGame;
    static int FailTimes;
    static int FailTimesWatchVideo;
    static bool IsMusicOff;
    static bool IsSoundOff;
    static int FreeHintTimes;
    static bool IsShowSignPanel;
    static bool IsWatchVedio;
    static engine::DateTime LastManyCoinTime;
    static engine::DateTime LastFreeDialTime;
    static Define::Language Language;
    static int PassLevelTimes;
    static engine::DateTime LastEnergiesTime;
    static bool IsRefreshEnergies;
    static bool IsDoubleInk;
    static bool IsClickDoubleInkButton;
    static long VibrateTime;
    static bool IsFisrtEnterMainScene;
    static bool IsShowChangeSceneAnimation;
    static bool IsBattleScene;
    static bool IsMainScene;
    static bool IsShowLastSection;
    static engine::DateTime LastEnterGameTime;
    static int ContinuousEnterGameDays;
    static int DialWatchVideoFromPencilTimes;
    static int StoreWatchVideoFromPencilTimes;
    static int StoreWatchVideoFromDecorationTimes;
    static bool IsShowDoubleInkTip;
    static int ShowTipFailTimes;
    static bool IsPassCurrentLevel;
    static int SectionIndex;
    static float Volume;
    static float PlayButtonTime;
    static float CollisionObstacleTime;
    static engine::Node* levelItemsParent;

    // Back to the values of a fresh process; events lose their handlers. For tests.
    static void ResetState();
    // The name of the machine's language, as the language rule reads it ("Chinese",
    // "ChineseSimplified", "English", ...). Taken from the environment by default.
    static void SetSystemLanguageName(std::string name);
    static const std::string& SystemLanguageName();

    // --- stored settings ------------------------------------------------------------
    static int GetCoin();
    static void SetCoins(int coins);
    static int GetMaxLevel();
    static void SetMaxLevel(int level);
    static int GetStar(int levelId);
    static void SetStar(std::string_view levelId, int star);
    static bool GetSectionUnlock(int section);
    static void SetSectionUnlock(int section, bool unlock);
    static int GetItem(int id);
    static void SetItem(int id, int value);
    static int GetPencilUseId();
    static void SetPencilUseId(int id);
    static int GetDecorationUseId();
    static void SetDecorationUseId(int id);
    static bool GetMusicOff();
    static void SetMusicOff(bool off);
    static bool GetSoundEffectOff();
    static void SetSoundEffectOff(bool off);
    static int GetFreeHitTimes();
    static void SetFreeHintTimes(int times);
    static bool GetCompleteFirstSevenDaysSign();
    static void SetCompleteFirstSevenDaysSign(bool complete);
    static int GetSignDays();
    static void SetSignDays(int days);
    static engine::DateTime GetLastSignTime();
    static void SetLastSignTime(engine::DateTime time);
    static int GetEnergy();
    static void SetEnergy(int energy);
    static engine::DateTime GetLastEnergyTime();
    static void SetLastEnergyTime(engine::DateTime time);
    static engine::DateTime GetLastManyCoinTime();
    static void SetLastManyCoinTime(engine::DateTime time);
    static engine::DateTime GetLastFreeDialTime();
    static void SetLastFreeDialTime(engine::DateTime time);
    static engine::DateTime GetLastEnterGameTime();
    static void SetLastEnterGameTime(engine::DateTime time);
    static int GetContinuousEnterGameDays();
    static void SetContinuousEnterGameDays(int days);
    static int GetIsFirstPlayGame();
    static void SetIsFirstPlayGame(int value);
    static int GetDialWatchVideoFromPencilTimes();
    static void SetDialWatchVideoFromPencilTimes(int times);
    static int GetStoreWatchVideoFromPencilTimes();
    static void SetStoreWatchVideoFromPencilTimes(int times);
    static int GetStoreWatchVideoFromDecorationTimes();
    static void SetStoreWatchVideoFromDecorationTimes(int times);
    static Define::Language GetLanguage();
    static void SetLanguage(Define::Language language);

    // --- rules ----------------------------------------------------------------------
    // Whether the stars earned so far open the section of the level after the current
    // one, and that section's ID; (false, 0) when no level follows.
    static std::pair<bool, int> CheckStarEnough();
    // True when no level follows the current one.
    static bool CheckLastLevel();
    // Counts a failed or restarted attempt; enough of them ask for an interstitial advert.
    static void CheckFailTimes();
    static void OnWatchInterstitialAdFinished();
    // Whether today's sign-in reward has been claimed (by calendar date).
    static bool GetIsReceivedToday();

  private:
    static std::string systemLanguageName_;
};
