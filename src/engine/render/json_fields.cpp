/*
 * Reads colours and vectors out of JSON, giving nullopt for a value of the wrong shape; the field
 * versions look a key up and pass its value to the matching converter.
 */
#include "engine/render/json_fields.h"

#include <nlohmann/json.hpp>

namespace engine::render {

std::optional<Color> colorFromJson(const nlohmann::json& v) {
    if (v.is_string()) return Color::fromHex(v.get<std::string>());
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        for (const auto& c : v) {
            // Checked up front because get<float>() throws on a non-number.
            if (!c.is_number()) return std::nullopt;
        }
        return Color{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                     v.size() == 4 ? v[3].get<float>() : 1.0f};
    }
    return std::nullopt;
}

std::optional<Vec2> vec2FromJson(const nlohmann::json& v) {
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
        return Vec2{v[0].get<float>(), v[1].get<float>()};
    }
    return std::nullopt;
}

std::optional<Color> colorField(const nlohmann::json& data, const char* key) {
    // find() gives end() for non-objects too.
    auto it = data.find(key);
    return it == data.end() ? std::nullopt : colorFromJson(*it);
}

std::optional<Vec2> vec2Field(const nlohmann::json& data, const char* key) {
    auto it = data.find(key);
    return it == data.end() ? std::nullopt : vec2FromJson(*it);
}

}  // namespace engine::render
