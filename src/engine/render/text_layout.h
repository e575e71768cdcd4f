#pragma once

#include "engine/ui/font_script.h"

#include <cstddef>
#include <span>
#include <vector>

#include "engine/ui/rich_text.h"

namespace engine::render {

class GlyphCache;
struct Glyph;

struct TextStyle {
    float fontSize = 32;  // in the units the layout comes out in (pixels, canvas units)
    float lineSpacing = 1;
    bool bold = false;
    bool cjk = false;  // line heights take the CJK face in
};

struct LaidGlyph {
    const Glyph* glyph = nullptr;
    size_t run = 0;
    float x = 0;      // pen position from the start of the line
    float scale = 1;  // the block's, or a sized run's own (drawn at another pixel size)
};

struct LaidLine {
    std::vector<LaidGlyph> glyphs;
    float width = 0;  // up to the end of the last glyph that is not blank
};

// Lines of a text broken to a width. Glyphs are drawn at `pixels` and scaled by `scale`
// to the asked size; every length here is already scaled.
struct TextBlock {
    std::vector<LaidLine> lines;
    int pixels = 0;
    float scale = 1;
    float ascent = 0;
    float descent = 0;
    float lineStep = 0;  // baseline to baseline, with the line spacing

    float width() const;
    // Height of the first `lineCount` lines, from the top of the first to the bottom of
    // the last.
    float height(size_t lineCount) const;
    float height() const { return height(lines.size()); }
};

// Lays the runs out in lines: a line break in the text always breaks; with `maxWidth` >
// 0 lines also break at spaces and around CJK characters (not before closing
// punctuation like ，。！？ nor after opening brackets), and inside a word that is wider
// than a line. Empty when there are no fonts.
TextBlock layoutText(GlyphCache& glyphs, std::span<const ui::TextRun> runs, const TextStyle& style,
                     float maxWidth);

// Decodes UTF-8, skipping broken bytes.
using ui::decodeUtf8;

}  // namespace engine::render
