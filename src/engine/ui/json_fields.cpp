/*
 * Turns JSON values into component fields. Each read overload finds its key through lookup, checks
 * the JSON type and only then assigns, so a rejected value leaves the target as it was. Choices
 * and alignments take their text through readName and report an unknown name through badChoice.
 */
#include "engine/ui/json_fields.h"

#include <array>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace engine::ui::fields {

namespace {

// Data that is not an object counts as having no keys. A key holding null is found, though, so the
// readers reject it instead of treating it as absent. The pointer refers into data and lives no
// longer than it.
const nlohmann::json* lookup(const nlohmann::json& data, const char* key) {
    if (!data.is_object()) return nullptr;
    auto it = data.find(key);
    return it == data.end() ? nullptr : &*it;
}

[[noreturn]] void bad(const char* key, const char* expected) {
    throw std::invalid_argument(std::string("\"") + key + "\" must be " + expected);
}

// "center" stands last because alignmentName returns the first match, so the middle is written as
// "middleCenter".
constexpr std::array<std::pair<const char*, Alignment>, 10> kAlignments{{
    {"topLeft", {HAlign::Left, VAlign::Top}},
    {"topCenter", {HAlign::Center, VAlign::Top}},
    {"topRight", {HAlign::Right, VAlign::Top}},
    {"middleLeft", {HAlign::Left, VAlign::Middle}},
    {"middleCenter", {HAlign::Center, VAlign::Middle}},
    {"middleRight", {HAlign::Right, VAlign::Middle}},
    {"bottomLeft", {HAlign::Left, VAlign::Bottom}},
    {"bottomCenter", {HAlign::Center, VAlign::Bottom}},
    {"bottomRight", {HAlign::Right, VAlign::Bottom}},
    {"center", {HAlign::Center, VAlign::Middle}},
}};

}  // namespace

void read(const nlohmann::json& data, const char* key, bool& out) {
    if (auto* v = lookup(data, key)) {
        if (!v->is_boolean()) bad(key, "true or false");
        out = v->get<bool>();
    }
}

void read(const nlohmann::json& data, const char* key, int& out) {
    if (auto* v = lookup(data, key)) {
        // The JSON library keeps 2.0 as a floating-point number, so it is refused here while 2
        // passes.
        if (!v->is_number_integer()) bad(key, "a whole number");
        out = v->get<int>();
    }
}

void read(const nlohmann::json& data, const char* key, float& out) {
    if (auto* v = lookup(data, key)) {
        // Whole numbers pass too, so 2 reads as 2.0.
        if (!v->is_number()) bad(key, "a number");
        out = v->get<float>();
    }
}

void read(const nlohmann::json& data, const char* key, std::string& out) {
    if (auto* v = lookup(data, key)) {
        if (!v->is_string()) bad(key, "a text");
        out = v->get<std::string>();
    }
}

void read(const nlohmann::json& data, const char* key, Vec2& out) {
    if (auto* v = lookup(data, key)) {
        if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number()) {
            bad(key, "[x, y]");
        }
        out = {(*v)[0].get<float>(), (*v)[1].get<float>()};
    }
}

void read(const nlohmann::json& data, const char* key, Color& out) {
    auto* v = lookup(data, key);
    if (!v) return;
    if (v->is_string()) {
        auto parsed = Color::fromHex(v->get<std::string>());
        if (!parsed) bad(key, "\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]");
        out = *parsed;
        return;
    }
    if (!v->is_array() || v->size() < 3 || v->size() > 4) {
        bad(key, "\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]");
    }
    // The parts are all checked before the first is read, so a bad one cannot leave half a colour
    // behind.
    for (const auto& c : *v) {
        if (!c.is_number()) bad(key, "\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]");
    }
    // Three numbers mean an opaque colour: [1, 0.5, 0] gets alpha 1.
    out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(),
           v->size() > 3 ? (*v)[3].get<float>() : 1.0f};
}

void read(const nlohmann::json& data, const char* key, Alignment& out) {
    std::string name;
    if (!readName(data, key, name)) return;
    for (const auto& [text, value] : kAlignments) {
        if (name == text) {
            out = value;
            return;
        }
    }
    badChoice(key, name,
              "topLeft, topCenter, topRight, middleLeft, middleCenter, middleRight, "
              "bottomLeft, bottomCenter, bottomRight");
}

std::string_view alignmentName(Alignment a) {
    // The view points at a string literal in the table, so it stays valid.
    for (const auto& [text, value] : kAlignments) {
        if (value == a) return text;
    }
    return "middleCenter";
}

// out is untouched when this returns false, and the callers stop there.
bool readName(const nlohmann::json& data, const char* key, std::string& out) {
    auto* v = lookup(data, key);
    if (!v) return false;
    if (!v->is_string()) bad(key, "a text");
    out = v->get<std::string>();
    return true;
}

void badChoice(const char* key, const std::string& got, const std::string& names) {
    throw std::invalid_argument(std::string("\"") + key + "\" is \"" + got + "\", not one of " +
                                names);
}

}  // namespace engine::ui::fields
