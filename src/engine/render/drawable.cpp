/*
 * Handles what drawables share: sorting fields, the world's list of enabled drawables, and a
 * material that is either held directly or pending as a path. Setting one form discards the other,
 * and the next resolveMaterial() turns a pending path into a material.
 */
#include "engine/render/drawable.h"

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/render/painter.h"
#include "engine/render/renderer.h"

namespace engine::render {

void Drawable::setMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    materialPath_.clear();
}

void Drawable::setMaterialPath(std::string path) {
    material_.reset();
    materialPath_ = std::move(path);
}

void Drawable::configure(const nlohmann::json& data) {
    if (auto it = data.find("sortingLayer"); it != data.end() && it->is_number_integer()) {
        sortingLayer_ = it->get<int>();
    }
    if (auto it = data.find("order"); it != data.end() && it->is_number_integer()) {
        order_ = it->get<int>();
    }
    if (auto it = data.find("material"); it != data.end() && it->is_string()) {
        setMaterialPath(it->get<std::string>());
    }
}

void Drawable::onCreate() {
    if (auto* renderer = world().findSystem<Renderer>()) renderer->assignSerial(*this);
}

void Drawable::onEnable() {
    // The list is updated before the hook, so whenEnabled() already finds this drawable in it.
    world().enabledList(kListName).push_back(this);
    whenEnabled();
}

void Drawable::onDisable() {
    std::erase(world().enabledList(kListName), this);
    whenDisabled();
}

const Material* Drawable::resolveMaterial(Painter& painter) {
    if (!materialPath_.empty()) {
        material_ = painter.materials().get(materialPath_);
        // Clearing the path limits the lookup to one try, even if it gave null; later draws reuse
        // material_ until a new path is set.
        materialPath_.clear();
    }
    return material_.get();
}

Color Drawable::materialTint(Painter& painter) {
    const Material* m = resolveMaterial(painter);
    return m ? m->color() : Color::white();
}

}  // namespace engine::render
