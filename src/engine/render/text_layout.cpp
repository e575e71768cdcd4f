/*
 * Breaks runs of text into lines of positioned glyphs. layoutText works out the block's metrics,
 * then feeds the decoded characters one by one to a LineBreaker, which keeps the open line, the
 * pen and the last place a break is allowed. When a glyph would pass the width, the breaker closes
 * the line there and carries the rest over. Lines reach the block through finish(), so it has to
 * be called once more after the last character.
 */
#include "engine/render/text_layout.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "engine/render/glyph_cache.h"

namespace engine::render {

namespace {

bool isBlank(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

// Characters a line may break before or after, as CJK text has no spaces.
bool breaksAround(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3134F);
}

// Punctuation that must not start a line.
bool closes(char32_t c) {
    static constexpr std::u32string_view kClosing =
        U"，。、；：！？）」』】〉》〕｝’”…—·,.;:!?)]}%";
    return kClosing.find(c) != std::u32string_view::npos;
}

// Punctuation that must not end a line.
bool opens(char32_t c) {
    static constexpr std::u32string_view kOpening = U"（「『【〈《〔｛‘“([{";
    return kOpening.find(c) != std::u32string_view::npos;
}

// The bans come first and win: two CJK characters may be parted, but not when the second is "。". A
// break falls after a blank, not before it, so blanks stay at the end of the line they follow.
bool mayBreakBetween(char32_t before, char32_t after) {
    if (isBlank(after) || closes(after) || opens(before)) return false;
    return isBlank(before) || breaksAround(before) || breaksAround(after);
}

struct Item {
    char32_t codepoint;
    size_t run;
};

class LineBreaker {
  public:
    LineBreaker(TextBlock& block, float maxWidth) : block_(block), maxWidth_(maxWidth) {}

    void add(const Glyph* glyph, char32_t c, size_t run, float scale) {
        float advance = glyph->advance * scale;
        // Noted before the width test, so the place right before c counts too. Later breaks
        // overwrite earlier ones, which leaves the last one that fits.
        if (!line_.glyphs.empty() && mayBreakBetween(previous_, c)) breakAt_ = line_.glyphs.size();
        // Blanks may run past the edge without a wrap, and a line holding nothing but blanks is
        // not ended, so a glyph wider than the line is still placed.
        if (maxWidth_ > 0 && !isBlank(c) && pen_ + advance > maxWidth_ && hasInk()) {
            if (breakAt_ > 0) {
                carryOver();
            }
            // Still too wide after the carry-over, or no break was found: the word itself is cut
            // before c.
            if (pen_ + advance > maxWidth_ && hasInk()) finish();
        }
        line_.glyphs.push_back({glyph, run, pen_, scale});
        pen_ += advance;
        previous_ = c;
    }

    void finish() {
        float end = 0;
        for (const LaidGlyph& g : line_.glyphs) {
            // Trailing blanks are left out of the width, so they do not shift centred or
            // right-aligned lines.
            if (!isBlank(g.glyph->codepoint)) end = g.x + g.glyph->advance * g.scale;
        }
        line_.width = end;
        block_.lines.push_back(std::move(line_));
        line_ = {};
        pen_ = 0;
        breakAt_ = 0;
        previous_ = 0;
    }

  private:
    bool hasInk() const {
        return std::any_of(line_.glyphs.begin(), line_.glyphs.end(),
                           [](const LaidGlyph& g) { return !isBlank(g.glyph->codepoint); });
    }

    // Ends the line at the last break and starts the next one with what came after it.
    void carryOver() {
        // With a width of 100 and advances of 20, "aaa bbb" overflows at the second b. The break
        // is at 4, so the first b moves from x = 80 to 0, the pen goes to 20 and the closed line
        // is 60 wide.
        std::vector<LaidGlyph> rest(line_.glyphs.begin() + static_cast<ptrdiff_t>(breakAt_),
                                    line_.glyphs.end());
        line_.glyphs.resize(breakAt_);
        // finish() resets previous_, but the character about to be added still follows this one.
        char32_t last = previous_;
        finish();
        float start = rest.empty() ? 0 : rest.front().x;
        for (LaidGlyph& g : rest) {
            g.x -= start;
            pen_ = g.x + g.glyph->advance * g.scale;
        }
        line_.glyphs = std::move(rest);
        previous_ = last;
    }

    TextBlock& block_;
    float maxWidth_;
    LaidLine line_;
    float pen_ = 0;
    size_t breakAt_ = 0;
    char32_t previous_ = 0;
};

}  // namespace

float TextBlock::width() const {
    float w = 0;
    for (const LaidLine& l : lines) w = std::max(w, l.width);
    return w;
}

float TextBlock::height(size_t lineCount) const {
    if (lineCount == 0) return 0;
    return ascent + descent + static_cast<float>(lineCount - 1) * lineStep;
}

TextBlock layoutText(GlyphCache& glyphs, std::span<const ui::TextRun> runs, const TextStyle& style,
                     float maxWidth) {
    TextBlock block;
    if (!glyphs.available()) return block;
    block.pixels = GlyphCache::pixelSizeFor(style.fontSize);
    block.scale = style.fontSize > 0 ? style.fontSize / static_cast<float>(block.pixels) : 1;
    LineMetrics m = glyphs.lineMetrics(block.pixels, style.bold, style.cjk);
    block.ascent = m.ascent * block.scale;
    block.descent = m.descent * block.scale;
    block.lineStep = m.lineSkip * block.scale * style.lineSpacing;

    // A hair of slack: the width may come from a measure at another pixel size, whose
    // rounded advances add up a little differently.
    LineBreaker breaker(block, maxWidth > 0 ? maxWidth + style.fontSize * 0.02f : 0);
    // One breaker takes all the runs, so a change of run inside a word does not allow a break
    // there.
    for (size_t r = 0; r < runs.size(); ++r) {
        // A sized run (<size=N>) is drawn at its own pixel size on the same baseline.
        int pixels = block.pixels;
        float scale = block.scale;
        if (runs[r].size > 0) {
            pixels = GlyphCache::pixelSizeFor(runs[r].size);
            scale = runs[r].size / static_cast<float>(pixels);
        }
        for (char32_t c : decodeUtf8(runs[r].text)) {
            if (c == '\r') continue;
            if (c == '\n') {
                breaker.finish();
                continue;
            }
            if (const Glyph* g = glyphs.glyph(c, pixels, style.bold)) breaker.add(g, c, r, scale);
        }
    }
    // Closes the open line even when it is empty: text ending in a line break gets a last empty
    // line, and empty text gets one line.
    breaker.finish();
    return block;
}

}  // namespace engine::render
