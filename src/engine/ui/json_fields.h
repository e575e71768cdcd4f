#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/ui/geometry.h"

// Readers for the fields of interface components. Each leaves the value alone when the
// key is absent and throws std::invalid_argument naming the key when it is malformed;
// the scene builder turns that into one log line with the file and object path.
namespace engine::ui::fields {

void read(const nlohmann::json& data, const char* key, bool& out);
void read(const nlohmann::json& data, const char* key, int& out);
void read(const nlohmann::json& data, const char* key, float& out);
void read(const nlohmann::json& data, const char* key, std::string& out);
// [x, y]
void read(const nlohmann::json& data, const char* key, Vec2& out);
// [r, g, b], [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA".
void read(const nlohmann::json& data, const char* key, Color& out);
// "topLeft", "middleCenter", "bottomRight", ... ("center" alone is the middle).
void read(const nlohmann::json& data, const char* key, Alignment& out);

std::string_view alignmentName(Alignment a);

// A text field that must be one of a few names.
template <typename E>
void readChoice(const nlohmann::json& data, const char* key, E& out,
                std::initializer_list<std::pair<const char*, E>> choices);

// Implementation detail of readChoice: the text at `key`, or false when absent.
bool readName(const nlohmann::json& data, const char* key, std::string& out);
[[noreturn]] void badChoice(const char* key, const std::string& got, const std::string& names);

template <typename E>
void readChoice(const nlohmann::json& data, const char* key, E& out,
                std::initializer_list<std::pair<const char*, E>> choices) {
    std::string name;
    if (!readName(data, key, name)) return;
    for (const auto& [text, value] : choices) {
        if (name == text) {
            out = value;
            return;
        }
    }
    std::string list;
    for (const auto& c : choices) list += (list.empty() ? "" : ", ") + std::string(c.first);
    badChoice(key, name, list);
}

}  // namespace engine::ui::fields
