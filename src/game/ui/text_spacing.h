#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/glyphs.h"

namespace engine::ui {
class Text;
}

// Widens the gaps between the characters of the text on its object: each character moves
// right by _textSpacing (canvas units) times its place in its line, so the first stays and
// each line starts again from zero. It works on the glyphs each time the text is drawn.
//
// Characters are counted as written, spaces included (they have no glyph but still push
// the next character on). A line the text wraps onto starts from zero as well, so a long
// text does not run ever further past its box.
class TextSpacing : public engine::Component {
  public:
    static constexpr const char* TypeName = "TextSpacing";

    // Where one line of the text lies among its characters, counted the way a six-corner
    // mesh counts them: six per character, the line feed ending a line taking its own six.
    class Line {
      public:
        Line(int startVertexIndex, int length)
            : _startVertexIndex(startVertexIndex),
              _endVertexIndex(startVertexIndex + length * 6 - 1),
              _vertexCount(length * 6) {}
        int StartVertexIndex() const { return _startVertexIndex; }
        int EndVertexIndex() const { return _endVertexIndex; }
        int VertexCount() const { return _vertexCount; }

      private:
        int _startVertexIndex;
        int _endVertexIndex;
        int _vertexCount;
    };

    // The lines of a text split at line feeds: all but the last take the line feed too.
    static std::vector<Line> LinesOf(std::string_view plainText);

    float spacing() const { return _textSpacing; }
    void setSpacing(float spacing) { _textSpacing = spacing; }
    // Off (the default), every line grows to the right. On, a centred or right-aligned
    // line is moved back by half or all of what it grew, so a centred title stays centred.
    bool keepAlignment() const { return keepAlignment_; }
    void setKeepAlignment(bool keep) { keepAlignment_ = keep; }

    // What the text's glyph hook runs; `text` is the text the glyphs were laid out from.
    void ModifyMesh(engine::ui::GlyphMesh& mesh, const engine::ui::Text& text) const;

    void configure(const nlohmann::json& data) override;

  protected:
    void onCreate() override;
    void onDestroy() override;

  private:
    float _textSpacing = 1;
    bool keepAlignment_ = false;
    engine::ui::Text* hooked_ = nullptr;
};
