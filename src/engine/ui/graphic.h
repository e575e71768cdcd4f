#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine::ui {

// Something the interface draws (an image or a text): a colour, and whether it catches
// the pointer. A graphic that catches the pointer hides what lies under it from taps,
// even where it is fully transparent.
class Graphic : public Component {
  public:
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }

    void configure(const nlohmann::json& data) override;

  private:
    Color color_;
    bool raycastTarget_ = true;
};

}  // namespace engine::ui
