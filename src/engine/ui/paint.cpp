/*
 * Draws the root canvases by turning each visited node's image and text into calls on a UiPainter.
 * Layout is refreshed first, because the walk reads the rectangles it settles; later canvases and
 * visits are drawn later. Canvas units become screen units here through the canvas's view, and a
 * turned node is sent as an upright rectangle plus a rotation and a centre.
 */
#include "engine/ui/paint.h"

#include <algorithm>
#include <vector>

#include "engine/core/node.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/painter.h"
#include "engine/ui/pressable.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_walk.h"

namespace engine::ui {

namespace {

Color operator*(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The largest box of the sprite's proportions inside `rect`, keeping the pivot in place.
Rect fitAspect(const Rect& rect, Vec2 sprite, Vec2 pivot) {
    // Empty or negative sizes have no proportions to keep and would break the divisions below.
    if (sprite.x <= 0 || sprite.y <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
    // The smaller ratio fits both ways: a 50 x 50 sprite in 200 x 100 gets min(4, 2) = 2, so 100 x
    // 100. With pivot 0.5 it starts 50 from the left.
    float scale = std::min(rect.width / sprite.x, rect.height / sprite.y);
    Vec2 size = sprite * scale;
    Vec2 at = rect.min() + Vec2{rect.width * pivot.x, rect.height * pivot.y};
    return {at.x - size.x * pivot.x, at.y - size.y * pivot.y, size.x, size.y};
}

class CanvasPainter {
  public:
    CanvasPainter(const CanvasSystem& system, const CanvasView& view, UiPainter& painter)
        : metrics_(system.metrics()), view_(view), painter_(painter) {}

    // The tint of an active Pressable colours both graphics of its own node; the image goes first
    // so the text is drawn after it.
    void draw(const UiVisit& v) {
        Color tint = Color::white();
        if (auto* control = v.node->get<Pressable>(); control && control->isActiveAndEnabled()) {
            tint = control->tint();
        }
        std::optional<ScreenRect> clip;
        if (v.clip) clip = view_.toScreen(*v.clip);
        if (auto* image = v.node->get<Image>(); image && image->enabled()) {
            drawImage(v, *image, tint, clip);
        }
        if (auto* text = v.node->get<Text>(); text && text->enabled()) {
            drawText(v, *text, tint, clip);
        }
    }

  private:
    void drawImage(const UiVisit& v, const Image& image, Color tint,
                   const std::optional<ScreenRect>& clip) {
        const UiFrame& frame = v.place.frame;
        Rect rect = frame.rotation == 0 ? v.rect : frame.upright(v.place.rect);
        if (image.preserveAspect() && metrics_ && !image.sprite().empty()) {
            if (auto size = metrics_->spriteSize(image.sprite())) {
                const auto* layout = v.node->get<RectLayout>();
                rect = fitAspect(rect, *size, layout ? layout->pivot() : Vec2{0.5f, 0.5f});
            }
        }
        // An unturned image is tested with its fitted box, so it is skipped once the picture is
        // out of view even if its rectangle still shows. A turned one is tested with v.rect, since
        // rect does not tell where it lands.
        if (v.clip && !v.clip->overlaps(frame.rotation == 0 ? rect : v.rect)) return;
        ImageDraw d;
        d.node = v.node;
        d.rect = view_.toScreen(rect);
        d.clip = clip;
        d.sprite = &image.sprite();
        d.color = image.color() * tint;
        // abs keeps the density positive for a mirrored node: view scale 2 with a frame scale of
        // -0.5 gives 1.
        d.pixelsPerUnit = view_.scale * std::abs(v.place.frame.scale.y);
        d.material = image.material();
        d.sliced = image.sliced();
        d.fill = image.fillMethod();
        d.fillOrigin = image.fillOrigin();
        d.fillAmount = image.fillAmount();
        d.fillClockwise = image.fillClockwise();
        d.ellipse = image.shape() == ImageShape::Ellipse;
        if (frame.rotation != 0) {
            d.rotation = frame.rotation;
            // The centre is that of the whole rectangle, which can differ from the fitted box's
            // centre when the pivot is off the middle.
            d.turnCentre = view_.toScreen(frame.apply(v.place.rect.center()));
        }
        painter_.image(d);
    }

    void drawText(const UiVisit& v, const Text& text, Color tint,
                  const std::optional<ScreenRect>& clip) {
        const auto& runs = text.runs();
        if (runs.empty()) return;
        // Only a text that keeps to its rectangle can be left out by it (the pages of a
        // level map hold hundreds of labels, most of them scrolled away).
        bool confined = text.horizontalOverflow() == HorizontalOverflow::Wrap &&
                        text.verticalOverflow() == VerticalOverflow::Truncate;
        if (confined && v.clip && !v.clip->overlaps(v.rect)) return;
        // A squashed button's label squashes with it; the font follows the height.
        float unitToPixels = view_.scale * std::abs(v.place.frame.scale.y);
        std::span<const TextRun> shown = runs;
        bool sized =
            std::any_of(runs.begin(), runs.end(), [](const TextRun& r) { return r.size > 0; });
        if (tint != Color::white() || sized) {
            // Works on a copy so the text keeps its own colours and sizes. The next text that
            // needs a copy overwrites this one, so the painter has to use or copy the runs during
            // the call.
            tinted_ = runs;
            for (auto& r : tinted_) {
                r.color = r.color * tint;
                // Run sizes are in canvas units: 20 at 1.5 pixels per unit becomes 30, and 0 stays
                // 0.
                r.size *= unitToPixels;
            }
            shown = tinted_;
        }
        TextDraw d;
        d.node = v.node;
        const UiFrame& frame = v.place.frame;
        if (frame.rotation == 0) {
            d.rect = view_.toScreen(v.rect);
        } else {
            Rect upright = frame.upright(v.place.rect);
            d.rect = view_.toScreen(upright);
            d.rotation = frame.rotation;
            d.turnCentre = view_.toScreen(upright.center());
        }
        d.clip = clip;
        d.runs = shown;
        d.script = text.script();
        d.fontSize = static_cast<float>(text.fontSize()) * unitToPixels;
        d.bold = text.bold();
        d.pixelsPerUnit = unitToPixels;
        d.lineSpacing = text.lineSpacing();
        d.alignment = text.alignment();
        d.horizontalOverflow = text.horizontalOverflow();
        d.verticalOverflow = text.verticalOverflow();
        d.glyphHook = text.glyphHook();
        painter_.text(d);
    }

    const UiMetrics* metrics_;
    CanvasView view_;
    UiPainter& painter_;
    std::vector<TextRun> tinted_;
};

}  // namespace

void paintCanvases(CanvasSystem& system, UiPainter& painter) {
    system.refreshLayout();
    for (Canvas* canvas : system.rootCanvases()) {
        CanvasView view = system.viewOf(*canvas);
        CanvasPainter drawer(system, view, painter);
        for (const UiVisit& v : walkCanvas(*canvas, view)) drawer.draw(v);
    }
}

}  // namespace engine::ui
