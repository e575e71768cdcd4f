#include "game/ui/text_spacing.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "engine/ui/font_script.h"
#include "engine/ui/json_fields.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "game/services/mdebug.h"

using engine::ui::GlyphMesh;

namespace {

bool MakesNoGlyph(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\u3000' ||
           c == U'\u00a0' || c == U'\u200b';
}

// The place in `chars` of the character a glyph was drawn for, searching on from `from`
// over characters that draw nothing. A glyph that matches nothing there (a stand-in for a
// character the font lacks) is taken for the next character that draws something.
size_t PlaceOf(const std::vector<char32_t>& chars, size_t from, char32_t drawn) {
    size_t at = from;
    while (at < chars.size() && chars[at] != drawn && MakesNoGlyph(chars[at])) ++at;
    return at < chars.size() ? at : from;
}

}  // namespace

std::vector<TextSpacing::Line> TextSpacing::LinesOf(std::string_view plainText) {
    std::vector<char32_t> chars = engine::ui::decodeUtf8(plainText);
    std::vector<int> lengths{0};
    for (char32_t c : chars) {
        if (c == U'\n') {
            lengths.push_back(0);
        } else {
            ++lengths.back();
        }
    }
    std::vector<Line> lines;
    int start = 0;
    for (size_t i = 0; i < lengths.size(); ++i) {
        bool last = i + 1 == lengths.size() && i > 0;
        lines.emplace_back(start, lengths[i] + (last ? 0 : 1));
        start = lines.back().EndVertexIndex() + 1;
    }
    return lines;
}

void TextSpacing::ModifyMesh(GlyphMesh& mesh, const engine::ui::Text& text) const {
    if (!isActiveAndEnabled() || _textSpacing == 0) return;
    bool anyQuad = std::any_of(mesh.lines.begin(), mesh.lines.end(),
                               [](const auto& line) { return !line.quads.empty(); });
    if (!anyQuad) return;

    std::string plain = engine::ui::plainText(text.runs());
    std::vector<char32_t> chars = engine::ui::decodeUtf8(plain);
    std::vector<Line> lines = LinesOf(plain);
    // The line of a character: the last one starting at or before its six corners.
    auto lineStart = [&lines](size_t place) {
        int j = static_cast<int>(place) * 6;
        int start = 0;
        for (const Line& line : lines) {
            if (line.StartVertexIndex() > j) break;
            start = line.StartVertexIndex();
        }
        return static_cast<size_t>(start / 6);
    };

    float step = _textSpacing * mesh.pixelsPerUnit;
    size_t cursor = 0;
    bool first = true;
    size_t previousLast = 0;
    for (engine::ui::GlyphLine& shown : mesh.lines) {
        if (shown.quads.empty()) continue;
        size_t firstPlace = PlaceOf(chars, cursor, shown.quads.front().codepoint);
        size_t from = lineStart(firstPlace);
        // No line feed since the previous shown line: the text wrapped here.
        if (!first && from <= previousLast) from = firstPlace;
        float grown = 0;
        for (engine::ui::GlyphQuad& quad : shown.quads) {
            size_t place = PlaceOf(chars, cursor, quad.codepoint);
            size_t k = place >= from ? place - from : 0;
            grown = step * static_cast<float>(k);
            quad.move({grown, 0});
            cursor = place + 1;
            previousLast = place;
        }
        if (keepAlignment_) {
            float back = -grown * mesh.alignment.xFactor();
            for (engine::ui::GlyphQuad& quad : shown.quads) quad.move({back, 0});
        }
        first = false;
    }
}

void TextSpacing::onCreate() {
    auto* text = node().get<engine::ui::Text>();
    if (!text) {
        MDebug::LogError("Missing Text component");
        return;
    }
    hooked_ = text;
    text->setGlyphHook([this, text](GlyphMesh& mesh) { ModifyMesh(mesh, *text); });
}

void TextSpacing::onDestroy() {
    // Only a text still alive on the object can be asked; a gone one took the hook along.
    if (auto* text = node().get<engine::ui::Text>(); text && text == hooked_) {
        text->setGlyphHook({});
    }
    hooked_ = nullptr;
}

void TextSpacing::configure(const nlohmann::json& data) {
    engine::ui::fields::read(data, "spacing", _textSpacing);
    engine::ui::fields::read(data, "keepAlignment", keepAlignment_);
}
