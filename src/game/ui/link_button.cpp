#include "game/ui/link_button.h"

#include <cmath>
#include <string>

#include "engine/core/node.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"
#include "game/services/mdebug.h"

using engine::ui::Text;

namespace {

// Round to nearest, ties to even, without leaning on the floating-point environment.
double RoundHalfEven(double x) {
    double low = std::floor(x);
    double rest = x - low;
    if (rest > 0.5) return low + 1;
    if (rest < 0.5) return low;
    return std::fmod(low, 2.0) == 0 ? low : low + 1;
}

void CopySettings(const Text& from, Text& to) {
    to.setColor(from.color());
    to.setRaycastTarget(from.raycastTarget());
    to.setFontSize(from.fontSize());
    to.setBold(from.bold());
    to.setAlignment(from.alignment());
    to.setLineSpacing(from.lineSpacing());
    to.setHorizontalOverflow(from.horizontalOverflow());
    to.setVerticalOverflow(from.verticalOverflow());
    to.setRichText(from.richText());
}

}  // namespace

int LinkButton::UnderscoreCount(float textWidth, float underscoreWidth) {
    // An unmeasurable underscore would ask for endless ones.
    if (!(underscoreWidth > 0) || !std::isfinite(textWidth)) return 1;
    double n = RoundHalfEven(static_cast<double>(textWidth) / underscoreWidth);
    // A row of underscores wider than any screen is a measuring fault, not a link.
    constexpr double kMost = 4096;
    return n < 1 ? 1 : n > kMost ? static_cast<int>(kMost) : static_cast<int>(n);
}

void LinkButton::CreateLink(Text* text) {
    if (!text) return;
    engine::Node& owner = text->node();
    engine::Node* copy = owner.createChild("Underline");
    auto* rect = copy->add<engine::ui::RectLayout>();
    rect->setAnchors({0, 0}, {1, 1});
    rect->setSizeDelta({0, 0});
    rect->setAnchoredPosition({0, 0});
    copy->setLocalPosition({0, 0, 0});
    copy->setLocalScale({1, 1, 1});
    // The copy carries no button: a tap on the underline goes on to the text's own.
    auto* line = copy->add<Text>();
    CopySettings(*text, *line);
    underline = line;

    line->setText("_");
    float underscoreWidth = line->preferredSize().value_or(engine::Vec2{}).x;
    float textWidth = text->preferredSize().value_or(engine::Vec2{}).x;
    MDebug::Log("underscore width " + std::to_string(underscoreWidth) + ", text width " +
                std::to_string(textWidth));
    int n = UnderscoreCount(textWidth, underscoreWidth);
    MDebug::Log("underscores " + std::to_string(n));
    line->setText(std::string(static_cast<size_t>(n), '_'));
}

void LinkButton::RecreateLink(engine::ui::Text* text) {
    if (underline) underline->node().destroy();
    underline = nullptr;
    CreateLink(text);
}

void LinkButton::RecreateOn(engine::ui::Text* text) {
    if (auto* link = text ? text->node().get<LinkButton>() : nullptr) link->RecreateLink(text);
}
