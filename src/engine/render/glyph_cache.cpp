/*
 * Turns a codepoint, pixel size and weight into metrics, and later into an image in the atlas,
 * through SDL_ttf fonts opened on first use. glyph() chooses the face, measures the glyph and
 * stores it without drawing; place() renders, trims and copies the image, and does so again once
 * the atlas has moved to another generation. Both work on the same stored entry, so a pointer from
 * glyph() sees what place() fills in. Each face has a single font handle shared by all sizes, so
 * fontAt() has to run before the handle is measured or rendered with.
 */
#include "engine/render/glyph_cache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/platform/log.h"

namespace engine::render {

namespace {

size_t index(FontFace face) {
    return static_cast<size_t>(face);
}

// Packs the three values into separate bit ranges: the codepoint (at most 0x10FFFF) below bit 24,
// the size from bit 24, bold at bit 40. Sizes must be non-negative and below 65536 or they would
// run into the bold bit. The face is left out because codepoint and weight decide it once the
// fonts are open.
uint64_t keyOf(char32_t codepoint, int pixels, bool bold) {
    return static_cast<uint64_t>(codepoint) | (static_cast<uint64_t>(pixels) << 24) |
           (static_cast<uint64_t>(bold) << 40);
}

bool isBlank(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0;
}

// The glyph's coverage cut down to its inked box; `offset` gets the box's corner in the
// surface. Empty for a glyph with no ink.
Bitmap trimmedCoverage(SDL_Surface* surface, int& offsetX, int& offsetY) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return {};
    SDL_LockSurface(argb);
    auto alphaAt = [argb](int x, int y) {
        // Rows are stepped by pitch, as a surface may pad them beyond w * 4 bytes.
        const auto* row = static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch;
        uint32_t px;
        std::memcpy(&px, row + x * 4, 4);
        return static_cast<uint8_t>(px >> 24);
    };
    // The box starts inside out, so a surface without ink leaves x1 at -1 and fails the test
    // below.
    int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
    for (int y = 0; y < argb->h; ++y) {
        for (int x = 0; x < argb->w; ++x) {
            if (alphaAt(x, y) == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    Bitmap out;
    if (x1 >= x0) {
        // Both ends are inclusive: ink in columns 3 to 7 gives a width of 5.
        out = Bitmap(x1 - x0 + 1, y1 - y0 + 1);
        for (int y = 0; y < out.height; ++y) {
            for (int x = 0; x < out.width; ++x) out.at(x, y)[3] = alphaAt(x0 + x, y0 + y);
        }
        offsetX = x0;
        offsetY = y0;
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return out;
}

}  // namespace

GlyphCache::GlyphCache(FontSearch search, Logger& log) : search_(std::move(search)), log_(log) {}

// Fonts are closed before TTF_Quit, which must not come while they are still open, and it is
// called only if TTF_Init succeeded.
GlyphCache::~GlyphCache() {
    for (TTF_Font* f : fonts_) {
        if (f) TTF_CloseFont(f);
    }
    if (ttfStarted_) TTF_Quit();
}

int GlyphCache::pixelSizeFor(float fontSize) {
    // Written as a negation so that NaN also ends up at the minimum.
    if (!(fontSize > 0)) return kMinPixels;
    return std::clamp(static_cast<int>(std::lround(fontSize)), kMinPixels, kMaxPixels);
}

const FontFiles& GlyphCache::files() {
    open();
    return files_;
}

// Only the regular faces count; the bold ones are opened from the same files or as companions to
// them.
bool GlyphCache::available() {
    open();
    return fonts_[index(FontFace::Latin)] || fonts_[index(FontFace::Cjk)];
}

void GlyphCache::open() {
    if (opened_) return;
    // Set before anything can fail, so a failed start is logged once and not retried for every
    // glyph.
    opened_ = true;
    if (TTF_Init() != 0) {
        log_.error(std::string("interface texts are not drawn: cannot start SDL_ttf: ") +
                   TTF_GetError());
        return;
    }
    ttfStarted_ = true;
    files_ = locateFonts(search_);
    auto openFace = [this](FontFace face, const std::filesystem::path& file, bool synthBold) {
        // A file that was not found is skipped quietly here; the summary at the end reports a
        // missing regular face.
        if (file.empty()) return;
        TTF_Font* font = TTF_OpenFontIndex(file.c_str(), 32, 0);
        if (!font) {
            log_.error("cannot open font " + file.string() + ": " + TTF_GetError());
            return;
        }
        if (synthBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        // Light hinting keeps the shapes true at the odd sizes a scaled canvas asks for.
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        fonts_[index(face)] = font;
        fontPixels_[index(face)] = 32;
    };
    openFace(FontFace::Latin, files_.latin, false);
    if (!files_.latinBold.empty()) {
        openFace(FontFace::LatinBold, files_.latinBold, false);
    } else {
        // Without a bold file the regular one is opened a second time with a synthetic bold style.
        // It needs its own handle because style and size belong to the handle, and CJK bold is
        // made the same way.
        openFace(FontFace::LatinBold, files_.latin, true);
    }
    openFace(FontFace::Cjk, files_.cjk, false);
    openFace(FontFace::CjkBold, files_.cjk, true);

    bool latin = fonts_[index(FontFace::Latin)] != nullptr;
    bool cjk = fonts_[index(FontFace::Cjk)] != nullptr;
    if (!latin && !cjk) {
        log_.error(
            "interface texts are not drawn: no font found (looked for DejaVuSans.ttf and "
            "wqy-microhei.ttc in " +
            search_.describe() + "; install fonts-dejavu-core and fonts-wqy-microhei)");
    } else if (!cjk) {
        log_.warning("no Chinese font found (looked for wqy-microhei.ttc in " + search_.describe() +
                     "; install fonts-wqy-microhei): Chinese characters show as boxes");
    } else if (!latin) {
        log_.warning("no DejaVu Sans found (looked in " + search_.describe() +
                     "; install fonts-dejavu-core): Latin text uses " + files_.cjk.string());
    }
}

// The size stays on the handle until the next call for that face, so use the font before asking
// for another size. Skipping an unchanged size avoids needless resizing. Returns nullptr when the
// face did not open.
TTF_Font* GlyphCache::fontAt(FontFace face, int pixels) {
    TTF_Font* font = fonts_[index(face)];
    if (font && fontPixels_[index(face)] != pixels) {
        // At 72 dpi (SDL_ttf's default) points are pixels.
        TTF_SetFontSize(font, pixels);
        fontPixels_[index(face)] = pixels;
    }
    return font;
}

// Looks only at faces of the requested weight, and the order of the two tests is what gives Latin
// priority for characters both fonts have.
std::optional<FontFace> GlyphCache::faceFor(char32_t codepoint, bool bold) {
    FontFace latin = bold ? FontFace::LatinBold : FontFace::Latin;
    FontFace cjk = bold ? FontFace::CjkBold : FontFace::Cjk;
    TTF_Font* l = fonts_[index(latin)];
    TTF_Font* c = fonts_[index(cjk)];
    if (l && TTF_GlyphIsProvided32(l, codepoint)) return latin;
    if (c && TTF_GlyphIsProvided32(c, codepoint)) return cjk;
    return std::nullopt;
}

const Glyph* GlyphCache::glyph(char32_t codepoint, int pixels, bool bold) {
    if (!available()) return nullptr;
    uint64_t key = keyOf(codepoint, pixels, bold);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;

    Glyph g;
    g.codepoint = codepoint;
    g.pixels = pixels;
    g.bold = bold;
    auto face = faceFor(codepoint, bold);
    g.provided = face.has_value();
    // Nobody has it: the primary face's missing-glyph box shows something is amiss.
    bool hasLatin = fonts_[index(FontFace::Latin)] != nullptr;
    g.face = face ? *face
                  : (hasLatin ? (bold ? FontFace::LatinBold : FontFace::Latin)
                              : (bold ? FontFace::CjkBold : FontFace::Cjk));
    TTF_Font* font = fontAt(g.face, pixels);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &advance);
    g.advance = static_cast<float>(advance);
    g.minX = minx;
    g.maxY = maxy;
    // The map is node-based, so this pointer survives later insertions and rehashing; only erasing
    // the entry ends it.
    return &glyphs_.emplace(key, g).first->second;
}

LineMetrics GlyphCache::lineMetrics(int pixels, bool bold, bool cjk) {
    if (!available()) return {};
    auto metricsOf = [this, pixels](FontFace face) -> std::optional<LineMetrics> {
        // Four faces fit in the two low bits: size 20 with Cjk (2) gives 20 * 4 + 2 = 82.
        uint32_t key = static_cast<uint32_t>(pixels) << 2 | static_cast<uint32_t>(face);
        if (auto it = lines_.find(key); it != lines_.end()) return it->second;
        TTF_Font* font = fontAt(face, pixels);
        if (!font) return std::nullopt;
        LineMetrics m{static_cast<float>(TTF_FontAscent(font)),
                      static_cast<float>(-TTF_FontDescent(font)),
                      static_cast<float>(TTF_FontLineSkip(font))};
        lines_.emplace(key, m);
        return m;
    };
    auto latin = metricsOf(bold ? FontFace::LatinBold : FontFace::Latin);
    auto other = metricsOf(bold ? FontFace::CjkBold : FontFace::Cjk);
    // With no Latin face the CJK one sets the line whatever `cjk` says.
    if (!latin) return other.value_or(LineMetrics{});
    if (!cjk || !other) return *latin;
    // Each value takes its own maximum, so mixed text fits: ascents 19 and 21 with descents 5 and
    // 4 give 21 and 5.
    return {std::max(latin->ascent, other->ascent), std::max(latin->descent, other->descent),
            std::max(latin->lineSkip, other->lineSkip)};
}

bool GlyphCache::place(const Glyph& placed) {
    // Looks up the cache's own entry, as the argument is const and may be a copy. A glyph that has
    // since been dropped yields false.
    auto it = glyphs_.find(keyOf(placed.codepoint, placed.pixels, placed.bold));
    if (it == glyphs_.end()) return false;
    Glyph& g = it->second;
    // A new glyph has generation 0 while the atlas starts at 1, so it cannot pass for placed.
    if (g.slotGeneration == atlas_.generation()) return true;
    g.width = g.height = 0;
    if (!isBlank(g.codepoint)) {
        TTF_Font* font = fontAt(g.face, g.pixels);
        SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, g.codepoint, {255, 255, 255, 255});
        if (surface) {
            // SDL_ttf puts the pen at x = -minX when the glyph reaches left of it, and
            // the baseline at the ascent, lower by whatever rises above the ascent.
            int ascent = TTF_FontAscent(font);
            // With minX = -2 the pen sits at column 2, so ink starting at column 0 gets left = -2.
            // With ascent 20 and maxY 23 the baseline is row 23, so ink in row 0 gets top = -23.
            int originX = std::max(0, -g.minX);
            int baseline = ascent + std::max(0, g.maxY - ascent);
            int ox = 0, oy = 0;
            Bitmap coverage = trimmedCoverage(surface, ox, oy);
            SDL_FreeSurface(surface);
            if (!coverage.empty()) {
                auto slot = atlas_.add(coverage);
                // Leaves the generation unstamped, so a later call tries again.
                if (!slot) return false;
                g.slot = *slot;
                g.left = ox - originX;
                g.top = oy - baseline;
                g.width = coverage.width;
                g.height = coverage.height;
            }
        }
    }
    // Stamped for blanks and inkless glyphs too, which keeps them from being rendered again on
    // each call.
    g.slotGeneration = atlas_.generation();
    return true;
}

// Invalidates pointers from glyph(), so it belongs before a frame's texts are laid out. Exactly
// kMaxGlyphs entries are still kept.
void GlyphCache::trim() {
    if (glyphs_.size() > kMaxGlyphs) clear();
}

// Entries and atlas go together, since the slots point into the atlas. Line metrics stay, as they
// depend only on face and size.
void GlyphCache::clear() {
    glyphs_.clear();
    atlas_.clear();
}

}  // namespace engine::render
