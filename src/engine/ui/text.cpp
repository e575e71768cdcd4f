/*
 * Holds a text's string and layout settings and turns them into coloured runs and a measured size.
 * Setters that affect the runs mark the cache stale and the next runs() call rebuilds it, so
 * several changes in a row cost one parse. Measuring goes through the same runs and then the
 * metrics of the world's canvas system.
 */
#include "engine/ui/text.h"

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/json_fields.h"

namespace engine::ui {

void Text::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    runsValid_ = false;
}

void Text::setRichText(bool on) {
    if (on == richText_) return;
    richText_ = on;
    runsValid_ = false;
}

const std::vector<TextRun>& Text::runs() const {
    // The colour lives in the base class, so a change to it is found by comparing here instead of
    // through runsValid_.
    if (!runsValid_ || runsColor_ != color()) {
        if (richText_) {
            runs_ = parseRichText(text_, color());
        } else {
            runs_.clear();
            if (!text_.empty()) runs_.push_back({text_, color()});
        }
        runsValid_ = true;
        runsColor_ = color();
    }
    return runs_;
}

std::optional<Vec2> Text::preferredSize(float maxWidth) const {
    const auto* system = world().findSystem<CanvasSystem>();
    const UiMetrics* metrics = system ? system->metrics() : nullptr;
    if (!metrics) return std::nullopt;
    // Joined from the runs, so tags that were parsed as markup add no width.
    std::string plain = plainText(runs());
    return metrics->measureText({plain, static_cast<float>(fontSize_), lineSpacing_,
                                 fontScriptFor(plain), maxWidth, bold_});
}

void Text::configure(const nlohmann::json& data) {
    Graphic::configure(data);
    // Read into a copy and passed through the setter, since writing text_ directly would leave the
    // cached runs stale.
    std::string text = text_;
    fields::read(data, "text", text);
    setText(std::move(text));
    fields::read(data, "fontSize", fontSize_);
    fields::read(data, "bold", bold_);
    fields::read(data, "alignment", alignment_);
    fields::read(data, "lineSpacing", lineSpacing_);
    bool rich = richText_;
    fields::read(data, "richText", rich);
    setRichText(rich);
    fields::readChoice(
        data, "horizontalOverflow", horizontalOverflow_,
        {{"wrap", HorizontalOverflow::Wrap}, {"overflow", HorizontalOverflow::Overflow}});
    fields::readChoice(
        data, "verticalOverflow", verticalOverflow_,
        {{"truncate", VerticalOverflow::Truncate}, {"overflow", VerticalOverflow::Overflow}});
}

}  // namespace engine::ui
