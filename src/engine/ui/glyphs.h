#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/ui/geometry.h"

namespace engine::ui {

// One corner of a glyph's quad as the font code built it. Positions are screen pixels
// (y down); uv is where the corner samples the glyph atlas and moves with the corner.
struct GlyphVertex {
    Vec2 position;
    Vec2 uv;
    Color color;
};

// A glyph's quad: corners in the order top-left, top-right, bottom-right, bottom-left.
struct GlyphQuad {
    std::array<GlyphVertex, 4> corners;
    char32_t codepoint = 0;
    size_t run = 0;  // index of the rich-text run it came from

    void move(Vec2 by) {
        for (auto& c : corners) c.position += by;
    }
};

// The glyphs of one laid-out line, left to right.
struct GlyphLine {
    std::vector<GlyphQuad> quads;
};

// Every line of a text after layout, handed to the text's glyph hook before drawing.
struct GlyphMesh {
    std::vector<GlyphLine> lines;
    float pixelsPerUnit = 1;  // canvas unit → pixels, for hooks that think in canvas units
    Alignment alignment;      // the text's, so a hook can keep centred lines centred
};

// May move, recolour, add or drop quads (letter spacing, waves, shadows).
using GlyphHook = std::function<void(GlyphMesh&)>;

}  // namespace engine::ui
