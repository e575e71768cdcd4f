#pragma once

#include <string_view>
#include <vector>

namespace engine::ui {

// Which of the two bundled font families a text needs: Latin for everything the Latin
// font covers, CJK as soon as the text has Chinese, Japanese or Korean characters.
enum class FontScript { Latin, Cjk };

// The code points of UTF-8 text; broken bytes are skipped.
std::vector<char32_t> decodeUtf8(std::string_view text);

// True when the UTF-8 text holds a CJK ideograph, kana, hangul, CJK punctuation or a
// full-width form. Broken UTF-8 bytes are skipped.
bool containsCjk(std::string_view utf8);

inline FontScript fontScriptFor(std::string_view utf8) {
    return containsCjk(utf8) ? FontScript::Cjk : FontScript::Latin;
}

}  // namespace engine::ui
