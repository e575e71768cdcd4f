#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"

namespace engine::ui {

// A stretch of text in one colour (and one size: 0 is the text's own).
struct TextRun {
    std::string text;
    Color color;
    float size = 0;

    bool operator==(const TextRun&) const = default;
};

// Splits text with colour tags, <color=#RRGGBB>…</color> or <color=#RRGGBBAA>…</color>,
// into runs. Tags nest; the innermost colour wins. A tag that does not parse, an opening
// tag that is never closed and a closing tag that closes nothing stay in the text as
// written. <size=N>…</size> draws a stretch at N (the text's own units), nested and paired
// the same way but apart from the colour tags. The text's own alpha multiplies every run's, so
// fading a text fades its coloured words too. Neighbouring runs of one colour and size are merged;
// no run is empty.
std::vector<TextRun> parseRichText(std::string_view text, Color base);

// The text without its tags (what parseRichText's runs spell together).
std::string plainText(const std::vector<TextRun>& runs);

}  // namespace engine::ui
