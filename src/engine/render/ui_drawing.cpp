/*
 * Draws the UI's images and text as textured meshes. paint() resets target and clip, then
 * ui::paintCanvases is given this object to draw through. image() and text() each settle whether
 * anything shows, set the clip, build the shared mesh_, turn it and pass it to the painter. The
 * painter holds work back until flush(), so it is flushed before the clip changes or the glyph
 * atlas is cleared. Text is laid out by layoutText, for drawing and measuring alike.
 */
#include "engine/render/ui_drawing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/image_mesh.h"
#include "engine/render/material.h"
#include "engine/render/painter.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_textures.h"
#include "engine/render/text_layout.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/paint.h"

namespace engine::render {

namespace {

Color operator*(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Rounds the edges, not the size, so rectangles that touch still touch in pixels: x = 0.4 with
// width 10.3 ends at 10.7 and becomes 0 to 11, and a neighbour starting at 10.7 starts at 11.
PixelRect toPixels(const ui::ScreenRect& r) {
    int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    int x1 = static_cast<int>(std::lround(r.x + r.width));
    int y1 = static_cast<int>(std::lround(r.y + r.height));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Rectangles that do not overlap give a size of 0, not a negative one; applyClip takes that as
// nothing to draw.
PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// A bare name is looked for in Materials/; a name with a folder is a resource path.
std::string materialPath(std::string_view name) {
    return name.find('/') == std::string_view::npos ? "Materials/" + std::string(name)
                                                    : std::string(name);
}

constexpr const char* kFill = "_Fill";

// Turns the vertices from `first` on about `centre` by `degrees` counter-clockwise as seen
// (screen y points down, hence the signs).
void turnVertices(Mesh& mesh, size_t first, float degrees, Vec2 centre) {
    if (degrees == 0) return;
    float rad = degrees * (3.14159265358979f / 180.0f);
    float c = std::cos(rad), s = std::sin(rad);
    for (size_t i = first; i < mesh.vertices.size(); ++i) {
        Vec2 d = mesh.vertices[i].position - centre;
        // At 90 degrees c is 0 and s is 1, so a point 1 to the right of the centre lands 1 above
        // it on the screen.
        mesh.vertices[i].position = {centre.x + d.x * c + d.y * s, centre.y - d.x * s + d.y * c};
    }
}

}  // namespace

UiDrawing::UiDrawing(RenderBackend& backend, Painter& painter, SpriteTextures& textures,
                     SpriteLibrary& sprites, MaterialLibrary& materials, FontSearch fonts,
                     Logger& log)
    : backend_(backend),
      painter_(painter),
      textures_(textures),
      sprites_(sprites),
      materials_(materials),
      glyphs_(std::move(fonts), log) {}

void UiDrawing::paint(ui::CanvasSystem& canvases) {
    // Work queued before the UI must be drawn with the target and clip it was queued under, so it
    // goes out before either changes.
    painter_.flush();
    // Done before any canvas is painted, while no TextBlock made here, with its raw Glyph
    // pointers, is in use.
    glyphs_.trim();
    backend_.setTarget(nullptr);
    screen_ = backend_.outputRect();
    clip_ = screen_;
    backend_.setClip(clip_);
    ui::paintCanvases(canvases, *this);
    painter_.flush();
    // The last clip an element asked for would otherwise still hold for whatever is drawn next.
    if (clip_ != screen_) backend_.setClip(screen_);
}

// Returns false when nothing of the clip lies on the screen; the caller then draws nothing, and
// the current clip stays as it was. Elements that share a clip cause no flush, so they can be
// batched.
bool UiDrawing::applyClip(const std::optional<ui::ScreenRect>& clip) {
    PixelRect want = clip ? intersect(toPixels(*clip), screen_) : screen_;
    if (want.w <= 0 || want.h <= 0) return false;
    if (want != clip_) {
        // Meshes already queued belong to the old clip and have to be drawn before it is replaced.
        painter_.flush();
        backend_.setClip(want);
        clip_ = want;
    }
    return true;
}

// A path wins over an atlas and sprite name; a reference with neither gives nullptr.
std::shared_ptr<const Sprite> UiDrawing::resolve(const ui::SpriteRef& sprite) const {
    if (!sprite.path.empty()) return sprites_.get(sprite.path);
    if (sprite.sprite.empty()) return nullptr;
    return sprites_.get(sprite.atlas, sprite.sprite);
}

std::optional<Vec2> UiDrawing::spriteSize(const ui::SpriteRef& sprite) const {
    // A named texture comes from textureSource_ and not from the sprite library. With no source
    // set, or none found by that name, the size is unknown.
    if (!sprite.texture.empty()) {
        const Texture* drawn = textureSource_ ? textureSource_(sprite.texture) : nullptr;
        if (!drawn) return std::nullopt;
        return Vec2{static_cast<float>(drawn->width()), static_cast<float>(drawn->height())};
    }
    auto found = resolve(sprite);
    if (!found || !found->image) return std::nullopt;
    return found->pixelSize();
}

void UiDrawing::image(const ui::ImageDraw& d) {
    if (d.rect.width <= 0 || d.rect.height <= 0) return;
    Color color = d.color;
    ui::FillMethod fill = d.fill;
    ui::FillOrigin origin = d.fillOrigin;
    float amount = d.fillAmount;
    if (!d.material.empty()) {
        if (auto material = materials_.get(materialPath(d.material))) {
            color = color * material->color();
            // A material's fill drives images that have no fill of their own as a wipe
            // from the left.
            if (material->hasFloat(kFill)) {
                // The material's value replaces the image's own amount even when the image has a
                // fill method; method and origin are replaced only when it has none.
                amount = std::clamp(material->getFloat(kFill), 0.0f, 1.0f);
                if (fill == ui::FillMethod::None) {
                    fill = ui::FillMethod::Horizontal;
                    origin = ui::FillOrigin::Left;
                }
            }
        }
    }
    // Tested after the material's tint, which may have brought the alpha down to 0.
    if (color.a <= 0) return;
    if (fill != ui::FillMethod::None && amount <= 0) return;

    // Stays null for an image that names no sprite: its mesh is still drawn, in plain colour. A
    // sprite or texture that is named but not found draws nothing instead.
    const Texture* texture = nullptr;
    std::optional<SliceBorders> slices;
    if (!d.sprite->texture.empty()) {
        texture = textureSource_ ? textureSource_(d.sprite->texture) : nullptr;
        if (!texture) return;
    } else if (!d.sprite->empty()) {
        auto sprite = resolve(*d.sprite);
        if (!sprite || !sprite->image) return;
        Vec2 art = sprite->pixelSize();
        // A radial fill is built from the whole rectangle without borders, so its art is scaled as
        // a stretched image.
        bool sliced = d.sliced && !sprite->border.empty() && fill != ui::FillMethod::Radial360;
        // Sliced: the borders keep their canvas size, so the art is drawn at the canvas
        // scale; stretched: at the larger of the two stretches so neither side blurs.
        float scale =
            sliced ? d.pixelsPerUnit : std::max(d.rect.width / art.x, d.rect.height / art.y);
        texture = textures_.get(*sprite, scale);
        if (!texture) return;
        if (sliced) {
            const SpriteBorder& b = sprite->border;
            // The first four are border widths on the canvas, the last four where the borders end
            // in the texture, from 0 to 1. Art 64 wide with borders of 16 at 2 pixels per unit
            // gets borders 32 wide and cuts at 0.25 and 0.75.
            slices = SliceBorders{
                b.left * d.pixelsPerUnit,
                b.top * d.pixelsPerUnit,
                b.right * d.pixelsPerUnit,
                b.bottom * d.pixelsPerUnit,
                {b.left / art.x, b.top / art.y, 1 - b.right / art.x, 1 - b.bottom / art.y}};
        }
    }
    // Left until the texture is known, so an image that turns out to draw nothing does not force a
    // flush.
    if (!applyClip(d.clip)) return;

    mesh_.clear();
    if (d.ellipse) {
        appendEllipse(mesh_, d.rect, {}, color);
    } else if (fill == ui::FillMethod::Radial360) {
        appendRadialFill(mesh_, d.rect, {}, origin, amount, d.fillClockwise, color);
    } else {
        auto pieces = imagePieces(d.rect, slices ? &*slices : nullptr);
        // Straight fills cut the finished pieces, so a sliced image keeps its borders in place
        // while it is wiped.
        if (fill != ui::FillMethod::None) cutPieces(pieces, fillArea(d.rect, fill, origin, amount));
        appendPieces(mesh_, pieces, color);
    }
    turnVertices(mesh_, 0, d.rotation, d.turnCentre);
    painter_.drawMesh(texture, mesh_);
}

void UiDrawing::placeGlyphs(const TextBlock& block, size_t lineCount) {
    // A full atlas starts over once; what this text needs fits in an empty one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool all = true;
        for (size_t i = 0; i < lineCount && all; ++i) {
            for (const LaidGlyph& g : block.lines[i].glyphs) {
                if (!glyphs_.place(*g.glyph)) {
                    all = false;
                    break;
                }
            }
        }
        if (all) return;
        // Queued quads still point at places in the atlas, so they are drawn before it is emptied.
        // The retry starts again from the first glyph, as those placed in the first attempt are
        // gone too.
        painter_.flush();
        glyphs_.atlas().clear();
    }
}

// Turns a text into one quad per visible glyph, in canvas positions with atlas coordinates. Glyphs
// are placed in the atlas before any quad is built, because placing may clear it and make earlier
// coordinates wrong.
ui::GlyphMesh UiDrawing::layout(const ui::TextDraw& d) {
    ui::GlyphMesh mesh;
    TextStyle style{d.fontSize, d.lineSpacing, d.bold, d.script == ui::FontScript::Cjk};
    bool wrap = d.horizontalOverflow == ui::HorizontalOverflow::Wrap;
    // A width of 0 turns wrapping off, leaving the line breaks in the text itself.
    TextBlock block = layoutText(glyphs_, d.runs, style, wrap ? d.rect.width : 0);
    size_t lines = block.lines.size();
    if (lines == 0) return mesh;
    if (d.verticalOverflow == ui::VerticalOverflow::Truncate) {
        // Lines that would stick out below are dropped; the first always shows.
        while (lines > 1 && block.height(lines) > d.rect.height + 0.5f) --lines;
    }
    placeGlyphs(block, lines);

    const GlyphAtlas& atlas = glyphs_.atlas();
    // yFactor counts from the bottom: 1 puts the text at the top, 0 at the bottom. Text taller
    // than the rectangle gives a negative offset and sticks out on the side away from its
    // alignment.
    float top = d.rect.y + (d.rect.height - block.height(lines)) * (1 - d.alignment.yFactor());
    // At the size the glyphs were drawn, whole pixels keep them crisp.
    bool snap = block.scale == 1;
    // Sized up front so that an empty line keeps its entry and the indices match the laid lines.
    mesh.lines.resize(lines);
    for (size_t i = 0; i < lines; ++i) {
        const LaidLine& line = block.lines[i];
        float x = d.rect.x + (d.rect.width - line.width) * d.alignment.xFactor();
        float baseline = top + block.ascent + static_cast<float>(i) * block.lineStep;
        // The start of the line is rounded, not each glyph, so the spacing within the line is
        // unchanged.
        if (snap) {
            x = std::round(x);
            baseline = std::round(baseline);
        }
        auto& quads = mesh.lines[i].quads;
        for (const LaidGlyph& g : line.glyphs) {
            const Glyph& glyph = *g.glyph;
            // Blanks have no image to draw. A slot from another generation of the atlas no longer
            // says where the glyph's pixels are, so that glyph is left out.
            if (!glyph.hasImage() || glyph.slotGeneration != atlas.generation()) continue;
            float x0 = x + g.x + static_cast<float>(glyph.left) * g.scale;
            float y0 = baseline + static_cast<float>(glyph.top) * g.scale;
            float x1 = x0 + static_cast<float>(glyph.width) * g.scale;
            float y1 = y0 + static_cast<float>(glyph.height) * g.scale;
            float sx = static_cast<float>(glyph.slot.x), sy = static_cast<float>(glyph.slot.y);
            float ex = sx + static_cast<float>(glyph.width);
            float ey = sy + static_cast<float>(glyph.height);
            Color color = g.run < d.runs.size() ? d.runs[g.run].color : Color::white();
            ui::GlyphQuad q;
            q.codepoint = glyph.codepoint;
            q.run = g.run;
            // Clockwise from the top left as seen on the screen; text() hands the corners on in
            // this order.
            q.corners = {{{{x0, y0}, atlas.uv(sx, sy), color},
                          {{x1, y0}, atlas.uv(ex, sy), color},
                          {{x1, y1}, atlas.uv(ex, ey), color},
                          {{x0, y1}, atlas.uv(sx, ey), color}}};
            quads.push_back(q);
        }
    }
    return mesh;
}

void UiDrawing::text(const ui::TextDraw& d) {
    if (d.runs.empty() || !glyphs_.available()) return;
    if (!applyClip(d.clip)) return;
    ui::GlyphMesh glyphs = layout(d);
    // The hook sees the quads before they are copied into mesh_, so its changes are drawn, and the
    // text's rotation is applied on top of them.
    d.applyGlyphHook(glyphs);
    mesh_.clear();
    for (const ui::GlyphLine& line : glyphs.lines) {
        for (const ui::GlyphQuad& q : line.quads) {
            std::array<int, 4> at{};
            for (size_t k = 0; k < 4; ++k) {
                const ui::GlyphVertex& c = q.corners[k];
                at[k] = mesh_.add(c.position, c.color, c.uv);
            }
            mesh_.quad(at[0], at[1], at[2], at[3]);
        }
    }
    if (mesh_.empty()) return;
    turnVertices(mesh_, 0, d.rotation, d.turnCentre);
    // Asked for after layout() has placed this text's glyphs, so the texture can take them in.
    if (const Texture* atlas = glyphs_.atlas().texture(backend_)) painter_.drawMesh(atlas, mesh_);
}

// Goes through the same layoutText as drawing, so the measured lines break by the same rules.
// Nothing is placed in the atlas. The colour is a filler that does not affect the size, and
// without fonts the result is 0 x 0.
Vec2 UiDrawing::measureText(const ui::TextMeasure& m) const {
    ui::TextRun run{std::string(m.text), Color::white()};
    TextStyle style{m.fontSize, m.lineSpacing, m.bold, m.script == ui::FontScript::Cjk};
    TextBlock block = layoutText(glyphs_, {&run, 1}, style, m.maxWidth);
    return {block.width(), block.height()};
}

}  // namespace engine::render
