#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine::ui {

// A text on the interface: what it says, its size and colour.
class Text : public Component {
  public:
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    int fontSize() const { return fontSize_; }
    void setFontSize(int size) { fontSize_ = size; }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }

    void configure(const nlohmann::json& data) override;

  private:
    std::string text_;
    int fontSize_ = 32;
    Color color_;
};

}  // namespace engine::ui
