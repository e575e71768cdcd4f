#pragma once

#include <string>

namespace ui_testing {

// An object entry for a box placed by its top-left corner in screen pixels (on a
// reference-sized screen, where a canvas unit is a pixel), with extra component entries
// and children as JSON text.
inline std::string box(const std::string& name, float x, float y, float w, float h,
                       const std::string& components = "", const std::string& children = "") {
    std::string json = R"({"name": ")" + name + R"(", "components": [{"type": "RectLayout",
      "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [)" +
                       std::to_string(x) + ", " + std::to_string(-y) + R"(], "sizeDelta": [)" +
                       std::to_string(w) + ", " + std::to_string(h) + "]}";
    if (!components.empty()) json += ", " + components;
    json += "]";
    if (!children.empty()) json += R"(, "children": [)" + children + "]";
    return json + "}";
}

inline std::string canvas(const std::string& children, int sortingOrder = 0,
                          const std::string& name = "Canvas") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Canvas", "sortingOrder": )" +
           std::to_string(sortingOrder) + R"(}], "children": [)" + children + "]}";
}

}  // namespace ui_testing
