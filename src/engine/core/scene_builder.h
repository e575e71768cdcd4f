#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class World;
class Node;

// Turns scene and template data into nodes and components.
//
//   { "name": "Glass", "tag": "Glass", "layer": 8, "active": true,
//     "position": [0, -3, 0], "rotation": 0, "scale": [1, 1, 1],
//     "components": [ { "type": "GlassFill", "goal": 50 } ],
//     "children": [ ... ] }
//
// An entry with "template": "Prefabs/Thing" starts from that template; its own fields
// then override the template's, its components are added (or, for a type the template
// already has, configured again with the new fields) and its children are appended.
class SceneBuilder {
  public:
    SceneBuilder(World& world, std::string source) : world_(world), source_(std::move(source)) {}

    // nullptr when the entry is unusable (logged).
    Node* build(const nlohmann::json& data, Node* parent) { return buildAt(data, parent, "", 0); }

  private:
    Node* buildAt(const nlohmann::json& data, Node* parent, const std::string& where, int depth);
    void applyFields(Node& node, const nlohmann::json& data, const std::string& where);
    void addComponents(Node& node, const nlohmann::json& list, const std::string& where);
    void problem(const std::string& where, const std::string& what);

    World& world_;
    std::string source_;
};

}  // namespace engine
