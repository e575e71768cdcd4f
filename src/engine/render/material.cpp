/*
 * Looks up named material values and builds materials from JSON text. The library's cache calls
 * the loader given in the constructor, which reads a file and hands its text to parse(). Parsing
 * is all or nothing: one bad entry rejects the whole material with a logged reason, while absent
 * sections just stay empty.
 */
#include "engine/render/material.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "engine/render/json_fields.h"

namespace engine::render {

float Material::getFloat(std::string_view name, float fallback) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
}

Color Material::getColor(std::string_view name, Color fallback) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? fallback : it->second;
}

// The loader keeps a reference to `resources`, which must therefore outlive the library.
MaterialLibrary::MaterialLibrary(const Resources& resources)
    : cache_(resources, {".json"}, [&resources](const std::filesystem::path& file) {
          // A file that can't be opened yields empty text, which parse() then rejects and logs.
          std::ifstream in(file, std::ios::binary);
          std::stringstream text;
          text << in.rdbuf();
          return parse(text.str(), file.string(), resources.log());
      }) {}

std::shared_ptr<Material> MaterialLibrary::parse(std::string_view text, std::string_view source,
                                                 Logger& log) {
    // With exceptions off, broken JSON comes back as a discarded value, which fails the object
    // check below like any other non-object.
    auto data = nlohmann::json::parse(text, nullptr, false);
    // Returns a null pointer, so that each check can log and leave in one statement.
    auto fail = [&](const std::string& why) {
        log.error("malformed material " + std::string(source) + ": " + why);
        return nullptr;
    };
    if (!data.is_object()) return fail("not a JSON object");
    auto material = std::make_shared<Material>();
    if (auto s = data.find("shader"); s != data.end()) {
        if (!s->is_string()) return fail("\"shader\" is not a text");
        material->setShader(s->get<std::string>());
    }
    if (auto f = data.find("floats"); f != data.end()) {
        if (!f->is_object()) return fail("\"floats\" is not an object");
        for (const auto& [name, value] : f->items()) {
            if (!value.is_number()) return fail("float \"" + name + "\" is not a number");
            material->setFloat(name, value.get<float>());
        }
    }
    if (auto c = data.find("colors"); c != data.end()) {
        if (!c->is_object()) return fail("\"colors\" is not an object");
        for (const auto& [name, value] : c->items()) {
            auto color = colorFromJson(value);
            if (!color) return fail("colour \"" + name + "\" is not RRGGBB[AA] or [r, g, b, a]");
            material->setColor(name, *color);
        }
    }
    return material;
}

}  // namespace engine::render
