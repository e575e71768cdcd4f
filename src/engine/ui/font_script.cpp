#include "engine/ui/font_script.h"

#include <cstdint>

namespace engine::ui {

namespace {

bool isCjk(char32_t c) {
    struct Range {
        char32_t first, last;
    };
    static constexpr Range kRanges[] = {
        {0x1100, 0x11FF},    // hangul jamo
        {0x2E80, 0x2FDF},    // CJK radicals, Kangxi radicals
        {0x3000, 0x303F},    // CJK symbols and punctuation (、。「」)
        {0x3040, 0x30FF},    // hiragana, katakana
        {0x3100, 0x312F},    // bopomofo
        {0x3130, 0x318F},    // hangul compatibility jamo
        {0x31F0, 0x31FF},    // katakana extensions
        {0x3400, 0x4DBF},    // CJK extension A
        {0x4E00, 0x9FFF},    // CJK unified ideographs
        {0xAC00, 0xD7AF},    // hangul syllables
        {0xF900, 0xFAFF},    // CJK compatibility ideographs
        {0xFE30, 0xFE4F},    // CJK compatibility forms
        {0xFF00, 0xFFEF},    // half-width and full-width forms (，！？)
        {0x20000, 0x3134F},  // CJK extensions B and later
    };
    for (const Range& r : kRanges) {
        if (c >= r.first && c <= r.last) return true;
    }
    return false;
}

}  // namespace

std::vector<char32_t> decodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<uint8_t>(text[i]);
        int extra = byte < 0x80             ? 0
                    : (byte & 0xE0) == 0xC0 ? 1
                    : (byte & 0xF0) == 0xE0 ? 2
                    : (byte & 0xF8) == 0xF0 ? 3
                                            : -1;
        // A stray continuation byte, a bad lead byte or a sequence cut short.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            ++i;
            continue;
        }
        char32_t c = extra == 0 ? byte : byte & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<uint8_t>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (next & 0x3F);
        }
        if (!ok) {
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

bool containsCjk(std::string_view utf8) {
    for (char32_t c : decodeUtf8(utf8)) {
        if (isCjk(c)) return true;
    }
    return false;
}

}  // namespace engine::ui
