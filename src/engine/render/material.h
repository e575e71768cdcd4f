#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/resources/resources.h"

namespace engine::render {

// Named numbers and colours that tell the drawing how to look. "_Color" tints whatever
// uses the material; the shader name lets the drawing treat some materials specially
// ("liquid", say).
class Material {
  public:
    static constexpr const char* kColor = "_Color";

    Material() = default;
    explicit Material(std::string shader) : shader_(std::move(shader)) {}

    const std::string& shader() const { return shader_; }
    void setShader(std::string shader) { shader_ = std::move(shader); }

    void setFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
    float getFloat(std::string_view name, float fallback = 0) const;
    bool hasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }
    void setColor(std::string_view name, Color value) { colors_[std::string(name)] = value; }
    Color getColor(std::string_view name, Color fallback = Color::white()) const;
    bool hasColor(std::string_view name) const { return colors_.find(name) != colors_.end(); }
    // The colour of the material's own surface ("_BaseColor"), which "_Color" tints: a
    // pencil's lead is blue, and the stroke drawn with it is that blue in the tint's shade.
    static constexpr const char* kBaseColor = "_BaseColor";
    // The tint: "_Color" times "_BaseColor", each white when unset.
    Color color() const {
        Color tint = getColor(kColor), base = getColor(kBaseColor);
        return {tint.r * base.r, tint.g * base.g, tint.b * base.b, tint.a * base.a};
    }

    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }

  private:
    std::string shader_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
};

// Materials from "Materials/<name>.json":
// {"shader": "liquid", "floats": {"_Fill": 0.5}, "colors": {"_Color": "RRGGBBAA"}}.
// Loaded once per path and shared: change a copy for one object only.
class MaterialLibrary {
  public:
    explicit MaterialLibrary(const Resources& resources);

    // "Materials/Water"; nullptr (logged once, naming the file) when missing or malformed.
    std::shared_ptr<Material> get(std::string_view path) { return cache_.get(path); }
    void clear() { cache_.clear(); }

    // Reads a material from JSON text; `source` names it in messages.
    static std::shared_ptr<Material> parse(std::string_view text, std::string_view source,
                                           Logger& log);

  private:
    ResourceCache<Material> cache_;
};

}  // namespace engine::render
