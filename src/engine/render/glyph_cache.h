#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>

#include "engine/render/backend.h"
#include "engine/render/font_files.h"
#include "engine/render/glyph_atlas.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {
class Logger;
}

namespace engine::render {

// The faces a glyph can come from. Latin is tried first, then CJK, so Chinese with Latin
// words in it mixes the two per glyph.
enum class FontFace : uint8_t { Latin, LatinBold, Cjk, CjkBold };

// Heights of a line in pixels at one size (y down: both positive).
struct LineMetrics {
    float ascent = 0;
    float descent = 0;
    float lineSkip = 0;  // baseline to baseline
};

// One glyph at one pixel size. Offsets are from the pen on the baseline, y down.
struct Glyph {
    char32_t codepoint = 0;
    int pixels = 0;
    bool bold = false;
    FontFace face = FontFace::Latin;
    bool provided = false;  // false: the face's missing-glyph box
    float advance = 0;
    int minX = 0, maxY = 0;     // the outline's extent from the face's metrics
    int left = 0, top = 0;      // the image's top-left corner from the pen
    int width = 0, height = 0;  // 0 for blanks (spaces); known once placed
    GlyphAtlas::Slot slot;      // where the image is, while slotGeneration is current
    uint64_t slotGeneration = 0;

    bool hasImage() const { return width > 0 && height > 0; }
};

// Opens the fonts (through SDL_ttf) on first use, hands out glyph metrics per pixel size
// and puts glyph images into the atlas when they are about to be drawn. Glyphs are kept
// by face, size and codepoint.
class GlyphCache {
  public:
    static constexpr int kMinPixels = 4;
    static constexpr int kMaxPixels = 300;
    // More glyphs than this are let go at the start of a frame (sizes that animate).
    static constexpr size_t kMaxGlyphs = 6000;

    GlyphCache(FontSearch search, Logger& log);
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // Fonts are there to draw with (looks for them and logs the outcome on first call).
    bool available();
    const FontFiles& files();

    // Pixel size a font size is drawn at.
    static int pixelSizeFor(float fontSize);
    // nullptr when there are no fonts. Stays valid until trim() or clear().
    const Glyph* glyph(char32_t codepoint, int pixels, bool bold);
    // Line heights of the primary face, taking the CJK face in too when `cjk`.
    LineMetrics lineMetrics(int pixels, bool bold, bool cjk);

    // Makes sure the glyph's image is in the atlas; false when the atlas is full.
    bool place(const Glyph& glyph);
    GlyphAtlas& atlas() { return atlas_; }

    // Called at the start of each drawn frame.
    void trim();
    void clear();
    size_t size() const { return glyphs_.size(); }

  private:
    TTF_Font* fontAt(FontFace face, int pixels);
    std::optional<FontFace> faceFor(char32_t codepoint, bool bold);
    void open();

    FontSearch search_;
    Logger& log_;
    bool opened_ = false;
    bool ttfStarted_ = false;
    FontFiles files_;
    std::array<TTF_Font*, 4> fonts_{};
    std::array<int, 4> fontPixels_{};
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::map<uint32_t, LineMetrics> lines_;
    GlyphAtlas atlas_;
};

}  // namespace engine::render
