#pragma once

// Shared enumerations and constant sets of the game.
namespace Define {

enum class LookType { Surprise = 0, Happy = 1, Sad = 2 };

namespace ItemType {
constexpr int Pencil = 1;
constexpr int Decoration = 2;
}  // namespace ItemType

enum class BuyType { ToBuy = 0, Change = 1, Using = 2 };

namespace DecorationType {
constexpr int Straw = 1;
constexpr int Wing = 2;
}  // namespace DecorationType

enum class TipType {
    None = 0,
    SpendCoins = 1,
    StarNotEnough = 2,
    FreeHintTimes = 3,
    WatchVideo = 4,
    ComingSoon = 5,
    DoubleInk = 6,
    UnlockSection = 7,
    LackCoins = 8,
    LackEnergy = 9,
};

namespace ItemGetType {
constexpr int Buy = 1;
constexpr int Video = 2;
constexpr int Sign = 3;
}  // namespace ItemGetType

namespace RewardType {
constexpr int None = 0;
constexpr int Coin = 1;
constexpr int Hint = 2;
constexpr int Item = 3;
}  // namespace RewardType

namespace LoopType {
constexpr int FirstSevenDays = 1;
constexpr int OtherSevenDays = 2;
}  // namespace LoopType

namespace DialType {
constexpr int Pencil = 1;
}  // namespace DialType

enum class DialState { None = 0, Start = 1, Prepared = 2, End = 3 };

namespace Layer {
constexpr int Guide = 12;
constexpr int DoubleInk = 13;
}  // namespace Layer

enum class Language { None = 0, Chinese = 1, English = 2 };

namespace LevelType {
constexpr int Normal = 1;
constexpr int BigSugar = 2;
constexpr int Hard = 3;
}  // namespace LevelType

}  // namespace Define
