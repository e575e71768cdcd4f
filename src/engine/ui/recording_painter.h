#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/painter.h"

namespace engine::ui {

// A painter that writes down what it is asked to draw, for tests and headless checks.
class RecordingPainter : public UiPainter {
  public:
    enum class Kind { Image, Text };
    struct Draw {
        Kind kind = Kind::Image;
        std::string node;  // path of the node
        ScreenRect rect;
        std::optional<ScreenRect> clip;
        Color color;  // images only
        SpriteRef sprite;
        std::string material;
        FillMethod fill = FillMethod::None;
        float fillAmount = 1;
        std::vector<TextRun> runs;  // texts only
        float fontSize = 0;
        FontScript script = FontScript::Latin;
        Alignment alignment;
        float rotation = 0;  // degrees counter-clockwise about turnCentre
        Vec2 turnCentre;
    };

    void image(const ImageDraw& d) override;
    void text(const TextDraw& d) override;

    const std::vector<Draw>& draws() const { return draws_; }
    void clear() { draws_.clear(); }
    // The first draw for the node at that path ("Canvas/Panel/Title"), or nullptr.
    const Draw* find(std::string_view nodePath) const;
    // Node paths in the order they were drawn.
    std::vector<std::string> order() const;

  private:
    std::vector<Draw> draws_;
};

}  // namespace engine::ui
