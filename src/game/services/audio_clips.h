#pragma once

#include <string>
#include <vector>

// Every clip the game plays, by the name it is loaded under ("Audios/" + name). The
// files are made by scripts/make-sounds; a test checks that each name here, and each
// literal name passed to the AudioManager anywhere in the code, is shipped.
namespace AudioClips {

// Music, looped.
inline constexpr const char* Main = "main";    // main menu
inline constexpr const char* Level = "level";  // level map and levels

// Effects.
inline constexpr const char* Button = "button";
inline constexpr const char* Coin = "coin";  // each flying coin
inline constexpr const char* Win = "win";
inline constexpr const char* Boom = "boom";  // with "win"
inline constexpr const char* Failed = "failed";
inline constexpr const char* Collision = "collision";  // water on ice and obstacles
// Looped while a stroke is being drawn, stopped by name.
inline constexpr const char* Pencil = "Pencil Writing On Paper Sound";

// Water entering the glass rises through "fill1" … "fill9" and stays on the last.
inline constexpr int FillCount = 9;
inline std::string Fill(int number) {
    return "fill" + std::to_string(number);
}

// Water on something hot: one of "break1" … "break5" at random.
inline constexpr int BreakCount = 5;
inline std::string Break(int number) {
    return "break" + std::to_string(number);
}

inline std::vector<std::string> All() {
    std::vector<std::string> all = {Main, Level,  Button,    Coin,  Win,
                                    Boom, Failed, Collision, Pencil};
    for (int i = 1; i <= FillCount; ++i) all.push_back(Fill(i));
    for (int i = 1; i <= BreakCount; ++i) all.push_back(Break(i));
    return all;
}

}  // namespace AudioClips
