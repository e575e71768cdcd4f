#pragma once

#include "engine/core/component.h"

namespace engine::ui {
class Text;
}

// Makes a text look like a link: a copy of the text named "Underline" is laid over it,
// holding as many underscores as fit the text's width. Meant to be called from a layout
// (a button's event), once per text.
class LinkButton : public engine::Component {
  public:
    static constexpr const char* TypeName = "LinkButton";

    // Nothing for a missing text. A second call adds a second underline.
    void CreateLink(engine::ui::Text* text);
    // For a text whose words change (a language switch): the last underline goes and a new
    // one is measured for the text as it reads now.
    void RecreateLink(engine::ui::Text* text);
    // The same for the link on the text's own object, if it carries one.
    static void RecreateOn(engine::ui::Text* text);

    // The underline made by the last call.
    engine::ui::Text* underline = nullptr;

    // How many underscores of `underscoreWidth` stand for `textWidth`: the nearest whole
    // number, halves to the even one, and never fewer than one.
    static int UnderscoreCount(float textWidth, float underscoreWidth);
};
