/*
 * Runs the factory stored under a name on each create, and lists the known names in the map's
 * sorted order.
 */
#include "engine/core/component_registry.h"

namespace engine {

std::unique_ptr<Component> ComponentRegistry::create(std::string_view name) const {
    auto it = factories_.find(name);
    if (it == factories_.end()) return nullptr;
    return it->second();
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (auto& [name, factory] : factories_) out.push_back(name);
    return out;
}

}  // namespace engine
