#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/font_script.h"
#include "engine/ui/geometry.h"
#include "engine/ui/glyphs.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"

namespace engine::ui {

// What a line longer than the rectangle does: break onto the next line, or run on.
enum class HorizontalOverflow { Wrap, Overflow };
// What lines below the rectangle do: get cut off, or show anyway.
enum class VerticalOverflow { Truncate, Overflow };

// A text on the interface. The text may carry colour tags (see parseRichText); the font
// family follows the script (see containsCjk). Sizes are canvas units.
class Text : public Graphic {
  public:
    const std::string& text() const { return text_; }
    void setText(std::string text);
    int fontSize() const { return fontSize_; }
    void setFontSize(int size) { fontSize_ = size; }
    // The bold face (titles).
    bool bold() const { return bold_; }
    void setBold(bool bold) { bold_ = bold; }

    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment a) { alignment_ = a; }
    // Distance between baselines as a multiple of the font's line height.
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float spacing) { lineSpacing_ = spacing; }
    HorizontalOverflow horizontalOverflow() const { return horizontalOverflow_; }
    void setHorizontalOverflow(HorizontalOverflow o) { horizontalOverflow_ = o; }
    VerticalOverflow verticalOverflow() const { return verticalOverflow_; }
    void setVerticalOverflow(VerticalOverflow o) { verticalOverflow_ = o; }
    // Off: tags are shown as written.
    bool richText() const { return richText_; }
    void setRichText(bool on);

    // The text split into coloured runs (one run in the text's colour without tags).
    const std::vector<TextRun>& runs() const;
    FontScript script() const { return fontScriptFor(text_); }

    // Called with the laid-out glyphs before they are drawn; one per text.
    void setGlyphHook(GlyphHook hook) { glyphHook_ = std::move(hook); }
    const GlyphHook* glyphHook() const { return glyphHook_ ? &glyphHook_ : nullptr; }

    // The size the text needs through the drawing layer's metrics, wrapping at
    // `maxWidth` (0: no wrapping); nothing without metrics.
    std::optional<Vec2> preferredSize(float maxWidth = 0) const;

    void configure(const nlohmann::json& data) override;

  private:
    std::string text_;
    int fontSize_ = 32;
    bool bold_ = false;
    Alignment alignment_;
    float lineSpacing_ = 1;
    HorizontalOverflow horizontalOverflow_ = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow_ = VerticalOverflow::Truncate;
    bool richText_ = true;
    GlyphHook glyphHook_;

    // Parsing is redone only when the text, its colour or the rich-text switch change.
    mutable std::vector<TextRun> runs_;
    mutable bool runsValid_ = false;
    mutable Color runsColor_;
};

}  // namespace engine::ui
