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
//
// Numbers from files are held to a sane world where they are read: an entry whose
// position, rotation or scale is not finite or lies beyond these limits is refused whole
// (with its children), as is one nested deeper than kMaxNesting. docs/levels.md lists them.
class SceneBuilder {
  public:
    // The farthest a position may lie from the origin on either axis, in world units.
    static constexpr double kWorldBound = 1e4;
    // The largest rotation, in degrees either way, and the largest scale factor.
    static constexpr double kMaxDegrees = 36000;
    static constexpr double kMaxScale = 1e3;
    // How deep objects may nest (children of children ...), templates included.
    static constexpr int kMaxNesting = 64;

    SceneBuilder(World& world, std::string source) : world_(world), source_(std::move(source)) {}

    // nullptr when the entry is unusable (logged).
    Node* build(const nlohmann::json& data, Node* parent) {
        return buildAt(data, parent, "", 0, 0);
    }

    // What is wrong with the entry's own position, rotation or scale ("" when nothing),
    // without building anything.
    static std::string numberProblem(const nlohmann::json& data);

  private:
    Node* buildAt(const nlohmann::json& data, Node* parent, const std::string& where, int depth,
                  int nesting);
    void applyFields(Node& node, const nlohmann::json& data, const std::string& where);
    void addComponents(Node& node, const nlohmann::json& list, const std::string& where);
    void problem(const std::string& where, const std::string& what);

    World& world_;
    std::string source_;
};

}  // namespace engine
