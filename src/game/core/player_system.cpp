/*
 * Keeps the player's state in two separate places: static fields for the current run and named
 * entries in the settings store. Fields get their starting values from resetFields, before main
 * and again on ResetState, while each stored accessor goes straight to the store through the small
 * typed helpers. Neither side updates the other, so callers keep them in step. The rules at the
 * end combine both with the level and section tables. Stored accessors need GameHost to have a
 * store attached and throw otherwise.
 */
#include "game/core/player_system.h"

#include <cstdlib>

#include "engine/core/world.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/store/settings_store.h"
#include "game/config/conf.h"
#include "game/core/game_host.h"
#include "game/services/reward_video.h"
#include "game/services/sdk_manager.h"

using ServerBase::Config::Conf;

// The definitions carry no values; a new field also needs a line in resetFields, or ResetState
// will leave its old value standing.
bool PlayerSystem::IsDebug;
int PlayerSystem::CurrentLevel;
int PlayerSystem::MaxLevel;
int PlayerSystem::Coins;
int PlayerSystem::Energy;
float PlayerSystem::PenPercent;
bool PlayerSystem::IsFirstStartGame;
int PlayerSystem::CurrentLevelStars;
bool PlayerSystem::InitJsonData;
bool PlayerSystem::CanDrawLine;
bool PlayerSystem::IsFirstPlayGame;
int PlayerSystem::FailTimes;
int PlayerSystem::FailTimesWatchVideo;
bool PlayerSystem::IsMusicOff;
bool PlayerSystem::IsSoundOff;
int PlayerSystem::FreeHintTimes;
bool PlayerSystem::IsShowSignPanel;
bool PlayerSystem::IsWatchVedio;
engine::DateTime PlayerSystem::LastManyCoinTime;
engine::DateTime PlayerSystem::LastFreeDialTime;
Define::Language PlayerSystem::Language;
int PlayerSystem::PassLevelTimes;
engine::DateTime PlayerSystem::LastEnergiesTime;
bool PlayerSystem::IsRefreshEnergies;
bool PlayerSystem::IsDoubleInk;
bool PlayerSystem::IsClickDoubleInkButton;
long PlayerSystem::VibrateTime;
bool PlayerSystem::IsFisrtEnterMainScene;
bool PlayerSystem::IsShowChangeSceneAnimation;
bool PlayerSystem::IsBattleScene;
bool PlayerSystem::IsMainScene;
bool PlayerSystem::IsShowLastSection;
engine::DateTime PlayerSystem::LastEnterGameTime;
int PlayerSystem::ContinuousEnterGameDays;
int PlayerSystem::DialWatchVideoFromPencilTimes;
int PlayerSystem::StoreWatchVideoFromPencilTimes;
int PlayerSystem::StoreWatchVideoFromDecorationTimes;
bool PlayerSystem::IsShowDoubleInkTip;
int PlayerSystem::ShowTipFailTimes;
bool PlayerSystem::IsPassCurrentLevel;
int PlayerSystem::SectionIndex;
float PlayerSystem::Volume;
float PlayerSystem::PlayButtonTime;
float PlayerSystem::CollisionObstacleTime;
engine::Node* PlayerSystem::levelItemsParent;
std::string PlayerSystem::systemLanguageName_;

namespace {

// Runs before main so the fields hold their process-start values without anyone
// having to remember a call.
// (Events live in another file and are not touched here: their order of construction
// relative to this file is not defined.)
void resetFields();
// Only the side effect of this initialiser matters. It has to stay below the field definitions:
// within one file statics are constructed from top to bottom, and resetFields assigns
// systemLanguageName_, a string that must already exist.
const bool initialised = [] {
    resetFields();
    return true;
}();

// The machine's language in the naming the language rule expects, from the usual
// locale variables (zh_CN.UTF-8 → "ChineseSimplified").
std::string languageFromEnvironment() {
    // The first variable that is set and not empty decides alone, in the usual locale precedence.
    // With LC_ALL=C and LANG=zh_CN.UTF-8 the answer is English, because LANG is never reached.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (!value || !*value) continue;
        std::string v(value);
        // A starts-with test: rfind limited to position 0 can match only at the front.
        if (v.rfind("zh", 0) == 0) {
            // Traditional markers are tested first, so zh_Hant_CN gives ChineseTraditional
            // although it also contains CN. A plain zh matches neither group and gives Chinese.
            if (v.find("TW") != std::string::npos || v.find("HK") != std::string::npos ||
                v.find("Hant") != std::string::npos) {
                return "ChineseTraditional";
            }
            if (v.find("CN") != std::string::npos || v.find("SG") != std::string::npos ||
                v.find("Hans") != std::string::npos) {
                return "ChineseSimplified";
            }
            return "Chinese";
        }
        return "English";
    }
    return "English";
}

// Throws std::logic_error until GameHost has a store, which is why nothing run before main,
// resetFields included, may use the helpers below.
engine::SettingsStore& store() {
    return GameHost::Store();
}

// Passes 0 as the default, so callers cannot tell an entry that was never written from a stored 0.
int getInt(const std::string& key) {
    return store().getInt(key, 0);
}
void setInt(const std::string& key, int value) {
    store().setInt(key, value);
}
// Only exactly 1 counts as true; a stored 2 or -1 reads as false.
bool getBool(const std::string& key) {
    return store().getInt(key, 0) == 1;
}
void setBool(const std::string& key, bool value) {
    store().setInt(key, value ? 1 : 0);
}

// Dates are kept as text. Absent or empty reads as 1 January 1970; a text we cannot
// read is reported and read the same way rather than stopping the game.
engine::DateTime getDate(const std::string& key) {
    std::string text = store().getText(key, "");
    if (text.empty()) return engine::DateTime::unixEpoch();
    if (auto parsed = engine::DateTime::parse(text)) return *parsed;
    // The unreadable text stays in the store, so the warning returns on each read until a setter
    // overwrites the entry.
    GameHost::Log().warning("stored date \"" + key + "\" holds unreadable text \"" + text +
                            "\"; reading it as 1970-01-01 00:00:00");
    return engine::DateTime::unixEpoch();
}
void setDate(const std::string& key, engine::DateTime time) {
    store().setText(key, time.toText());
}

}  // namespace

// Stored settings and the objects attached to GameHost are left as they are; only memory is reset.
void PlayerSystem::ResetState() {
    resetFields();
    ClearAllEvents();
}

namespace {
// Must not touch the store or the events, because it also runs during static initialisation, when
// neither can be relied on.
void resetFields() {
    using P = PlayerSystem;
    P::IsDebug = false;
    P::CurrentLevel = 0;
    P::MaxLevel = 0;
    P::Coins = 0;
    P::Energy = 0;
    P::PenPercent = 1;
    P::IsFirstStartGame = true;
    P::CurrentLevelStars = 0;
    P::InitJsonData = false;
    P::CanDrawLine = true;
    P::IsFirstPlayGame = true;
    P::FailTimes = 0;
    P::FailTimesWatchVideo = 0;
    P::IsMusicOff = false;
    P::IsSoundOff = false;
    P::FreeHintTimes = 0;
    P::IsShowSignPanel = false;
    P::IsWatchVedio = false;
    // The in-memory dates start at the minimum value, whereas the stored getters fall back to
    // 1970, so the two starting points do not compare equal.
    P::LastManyCoinTime = engine::DateTime::minValue();
    P::LastFreeDialTime = engine::DateTime::minValue();
    P::Language = Define::Language::None;
    P::PassLevelTimes = 0;
    P::LastEnergiesTime = engine::DateTime::minValue();
    P::IsRefreshEnergies = false;
    P::IsDoubleInk = false;
    P::IsClickDoubleInkButton = false;
    P::VibrateTime = 70;
    P::IsFisrtEnterMainScene = true;
    P::IsShowChangeSceneAnimation = false;
    P::IsBattleScene = false;
    P::IsMainScene = false;
    P::IsShowLastSection = false;
    P::LastEnterGameTime = engine::DateTime::minValue();
    P::ContinuousEnterGameDays = 0;
    P::DialWatchVideoFromPencilTimes = 0;
    P::StoreWatchVideoFromPencilTimes = 0;
    P::StoreWatchVideoFromDecorationTimes = 0;
    P::IsShowDoubleInkTip = false;
    P::ShowTipFailTimes = 0;
    P::IsPassCurrentLevel = false;
    P::SectionIndex = 0;
    P::Volume = 0;
    P::PlayButtonTime = 0;
    P::CollisionObstacleTime = 0;
    P::levelItemsParent = nullptr;
    // Reads the environment afresh, so a name given earlier through SetSystemLanguageName is lost
    // on reset.
    P::SetSystemLanguageName(languageFromEnvironment());
}
}  // namespace

// GetLanguage compares the name exactly: a locale code such as zh_CN given here would count as
// English.
void PlayerSystem::SetSystemLanguageName(std::string name) {
    systemLanguageName_ = std::move(name);
}
const std::string& PlayerSystem::SystemLanguageName() {
    return systemLanguageName_;
}

// Reads the store, not the Coins field. The key strings in these accessors are the save format:
// changing one makes values already saved under the old key unreachable.
int PlayerSystem::GetCoin() {
    return getInt("Coin");
}
void PlayerSystem::SetCoins(int coins) {
    setInt("Coin", coins);
}
int PlayerSystem::GetMaxLevel() {
    return getInt("MaxLevel");
}
void PlayerSystem::SetMaxLevel(int level) {
    setInt("MaxLevel", level);
}
int PlayerSystem::GetStar(int levelId) {
    return getInt("Star" + std::to_string(levelId));
}
// The ID arrives as text but GetStar builds its key from an int, so the text must be the plain
// decimal form. "7" writes Star7, which GetStar(7) reads; "07" would write Star07, which it never
// looks up.
void PlayerSystem::SetStar(std::string_view levelId, int star) {
    setInt("Star" + std::string(levelId), star);
}
// One entry per section, such as Section3. A section never written reads as locked.
bool PlayerSystem::GetSectionUnlock(int section) {
    return getBool("Section" + std::to_string(section));
}
void PlayerSystem::SetSectionUnlock(int section, bool unlock) {
    setBool("Section" + std::to_string(section), unlock);
}
int PlayerSystem::GetItem(int id) {
    return getInt("Item" + std::to_string(id));
}
void PlayerSystem::SetItem(int id, int value) {
    setInt("Item" + std::to_string(id), value);
}
int PlayerSystem::GetPencilUseId() {
    return getInt("PencilUseId");
}
void PlayerSystem::SetPencilUseId(int id) {
    setInt("PencilUseId", id);
}
int PlayerSystem::GetDecorationUseId() {
    return getInt("DecorationUseId");
}
void PlayerSystem::SetDecorationUseId(int id) {
    setInt("DecorationUseId", id);
}
bool PlayerSystem::GetMusicOff() {
    return getBool("MusicOff");
}
void PlayerSystem::SetMusicOff(bool off) {
    setBool("MusicOff", off);
}
bool PlayerSystem::GetSoundEffectOff() {
    return getBool("SoundEffectOff");
}
void PlayerSystem::SetSoundEffectOff(bool off) {
    setBool("SoundEffectOff", off);
}
// Reads the same FreeHintTimes entry that SetFreeHintTimes writes, despite the different spelling
// of the name.
int PlayerSystem::GetFreeHitTimes() {
    return getInt("FreeHintTimes");
}
void PlayerSystem::SetFreeHintTimes(int times) {
    setInt("FreeHintTimes", times);
}
bool PlayerSystem::GetCompleteFirstSevenDaysSign() {
    return getBool("CompleteFirstSevenDaysSign");
}
void PlayerSystem::SetCompleteFirstSevenDaysSign(bool complete) {
    setBool("CompleteFirstSevenDaysSign", complete);
}
int PlayerSystem::GetSignDays() {
    return getInt("SignDays");
}
void PlayerSystem::SetSignDays(int days) {
    setInt("SignDays", days);
}
// A player who has never signed in gets 1 January 1970, not an error or an empty value.
engine::DateTime PlayerSystem::GetLastSignTime() {
    return getDate("LastSignTime");
}
void PlayerSystem::SetLastSignTime(engine::DateTime time) {
    setDate("LastSignTime", time);
}
int PlayerSystem::GetEnergy() {
    return getInt("Energy");
}
void PlayerSystem::SetEnergy(int energy) {
    setInt("Energy", energy);
}
engine::DateTime PlayerSystem::GetLastEnergyTime() {
    return getDate("LastEnergyTime");
}
void PlayerSystem::SetLastEnergyTime(engine::DateTime time) {
    setDate("LastEnergyTime", time);
}
engine::DateTime PlayerSystem::GetLastManyCoinTime() {
    return getDate("LastManyCoinTime");
}
void PlayerSystem::SetLastManyCoinTime(engine::DateTime time) {
    setDate("LastManyCoinTime", time);
}
engine::DateTime PlayerSystem::GetLastFreeDialTime() {
    return getDate("LastFreeDialTime");
}
void PlayerSystem::SetLastFreeDialTime(engine::DateTime time) {
    setDate("LastFreeDialTime", time);
}
engine::DateTime PlayerSystem::GetLastEnterGameTime() {
    return getDate("LastEnterGameTime");
}
void PlayerSystem::SetLastEnterGameTime(engine::DateTime time) {
    setDate("LastEnterGameTime", time);
}
int PlayerSystem::GetContinuousEnterGameDays() {
    return getInt("ContinuousEnterGameDays");
}
void PlayerSystem::SetContinuousEnterGameDays(int days) {
    setInt("ContinuousEnterGameDays", days);
}
// A plain number, not a flag: it reads 0 when never written, while the in-memory field of the same
// name starts as true.
int PlayerSystem::GetIsFirstPlayGame() {
    return getInt("IsFirstPlayGame");
}
void PlayerSystem::SetIsFirstPlayGame(int value) {
    setInt("IsFirstPlayGame", value);
}
int PlayerSystem::GetDialWatchVideoFromPencilTimes() {
    return getInt("DialWatchVideoFromPencilTimes");
}
void PlayerSystem::SetDialWatchVideoFromPencilTimes(int times) {
    setInt("DialWatchVideoFromPencilTimes", times);
}
int PlayerSystem::GetStoreWatchVideoFromPencilTimes() {
    return getInt("StoreWatchVideoFromPencilTimes");
}
void PlayerSystem::SetStoreWatchVideoFromPencilTimes(int times) {
    setInt("StoreWatchVideoFromPencilTimes", times);
}
int PlayerSystem::GetStoreWatchVideoFromDecorationTimes() {
    return getInt("StoreWatchVideoFromDecorationTimes");
}
void PlayerSystem::SetStoreWatchVideoFromDecorationTimes(int times) {
    setInt("StoreWatchVideoFromDecorationTimes", times);
}

// A non-zero stored number wins; 0 means no choice was saved, and the system name decides. All
// three Chinese names give the same language, and any other name, even an empty one, gives
// English. The override in GameHost is not consulted here.
Define::Language PlayerSystem::GetLanguage() {
    int stored = getInt("Language");
    if (stored != 0) return static_cast<Define::Language>(stored);
    const std::string& name = systemLanguageName_;
    if (name == "ChineseSimplified" || name == "ChineseTraditional" || name == "Chinese") {
        return Define::Language::Chinese;
    }
    return Define::Language::English;
}

void PlayerSystem::SetLanguage(Define::Language language) {
    setInt("Language", static_cast<int>(language));
}

// Adds up the stars of every level in the table, not just those up to the current one, with one
// store read per level; levels without a saved result add 0.
std::pair<bool, int> PlayerSystem::CheckStarEnough() {
    int stars = 0;
    for (const auto& [id, level] : Conf::Level) stars += GetStar(id);
    // The cast keeps the comparison signed. With 10 levels, CurrentLevel 9 passes (10 < 10 is
    // false) and level 10 is looked up, while CurrentLevel 10 stops here (10 < 11).
    if (static_cast<int>(Conf::Level.size()) < CurrentLevel + 1) return {false, 0};
    // Level IDs run without gaps, so a table this long has the next level; a table
    // that breaks that promise is answered as "no next level" rather than a crash.
    auto next = Conf::Level.find(CurrentLevel + 1);
    if (next == Conf::Level.end()) return {false, 0};
    auto section = Conf::Section.find(next->second.fromSection);
    if (section == Conf::Section.end()) return {false, 0};
    // Reaching the threshold exactly is enough: with unlock at 30, 29 stars give false and 30 give
    // true. The section ID is returned in both cases, so a caller can name the section that is
    // still short of stars.
    return {stars >= section->second.unlock, section->second.ID};
}

// The same size test as in CheckStarEnough; keep the two in step. An empty table makes any
// CurrentLevel from 0 up the last level.
bool PlayerSystem::CheckLastLevel() {
    return static_cast<int>(Conf::Level.size()) < CurrentLevel + 1;
}

void PlayerSystem::CheckFailTimes() {
    FailTimes += 1;
    // With a threshold of 3, the first two calls return here and the third asks for the advert.
    // The starting threshold of 0 lets even the first call through.
    if (FailTimes < FailTimesWatchVideo) return;
    RewardVideo request;
    request.rewardName = "Hint";
    request.rewardNum = 1;
    // The count is not cleared here but in the callback. Until that runs, FailTimes stays at or
    // above the threshold and each further failure asks again.
    SDKManager::GetInstance()->ShowInterstitialAd(request.ToJson(), OnWatchInterstitialAdFinished);
}

// Starts the count over in memory only; FailTimes has no stored entry.
void PlayerSystem::OnWatchInterstitialAdFinished() {
    FailTimes = 0;
}

// Compares against local time, so SetLastSignTime must be given local time too, or the day would
// change at the wrong hour. With no sign-in saved, the 1970 fallback gives false on any
// present-day clock.
bool PlayerSystem::GetIsReceivedToday() {
    return GetLastSignTime().sameDay(GameHost::Clock().nowLocal());
}
