/*
 * Builds a node tree by recursion over JSON. buildAt checks the entry, creates its node or has an
 * inner builder make it from the named template, then lays the entry's own fields, components,
 * children and active flag over it, in that order. An entry that fails the first checks gives no
 * node, while a badly shaped field found later is skipped and the rest still applies.
 */
#include "engine/core/scene_builder.h"

#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/resources/resources.h"

namespace engine {
namespace {

// Templates may use templates; a cycle must not recurse forever.
constexpr int kMaxTemplateDepth = 16;

// Leaves out untouched on failure. The caller picks the missing z: [2, 3] becomes {2, 3, 0} as a
// position but {2, 3, 1} as a scale.
bool readVec3(const nlohmann::json& v, Vec3& out, float defaultZ) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3) return false;
    for (auto& e : v) {
        if (!e.is_number()) return false;
    }
    out = {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : defaultZ};
    return true;
}

// "" when every number of the field is finite and within limit; else what is wrong. Only
// numbers are judged here: the shape of the field is applyFields' to report.
std::string outOfRange(const nlohmann::json& data, const char* key, double limit) {
    auto v = data.find(key);
    if (v == data.end()) return "";
    auto judge = [&](const nlohmann::json& e) -> std::string {
        if (!e.is_number()) return "";
        double d = e.get<double>();
        // The limit itself is allowed: with 10000, a value of -10000 passes and 10000.5 is
        // refused.
        if (std::isfinite(d) && std::fabs(d) <= limit) return "";
        std::ostringstream text;
        text << "\"" << key << "\" holds " << e.dump() << ", beyond the limit of " << limit;
        return text.str();
    };
    if (!v->is_array()) return judge(*v);
    for (const auto& e : *v) {
        if (std::string bad = judge(e); !bad.empty()) return bad;
    }
    return "";
}

// "#3" for an unnamed child. Built by appending: GCC 12 at -O2 takes `"#" + to_string(i)`
// for an overlapping copy (-Wrestrict).
std::string indexName(size_t index) {
    std::string name = "#";
    name += std::to_string(index);
    return name;
}

}  // namespace

// Returns the first problem in the order position, rotation, scale. A non-object yields none
// because buildAt reports that case before calling this.
std::string SceneBuilder::numberProblem(const nlohmann::json& data) {
    if (!data.is_object()) return "";
    for (auto [key, limit] : {std::pair{"position", kWorldBound},
                              std::pair{"rotation", kMaxDegrees}, std::pair{"scale", kMaxScale}}) {
        if (std::string bad = outOfRange(data, key, limit); !bad.empty()) return bad;
    }
    return "";
}

void SceneBuilder::problem(const std::string& where, const std::string& what) {
    world_.resources().noteBadData();
    world_.log().error(source_ + ": " + (where.empty() ? "" : where + ": ") + what);
}

// depth counts template steps and nesting counts child levels. A child adds one to nesting and
// keeps depth; a template's root takes the place of its entry, so it adds one to depth and keeps
// nesting. where is the path used in messages and is empty for a root.
Node* SceneBuilder::buildAt(const nlohmann::json& data, Node* parent, const std::string& where,
                            int depth, int nesting) {
    if (!data.is_object()) {
        problem(where, "an object entry must be a JSON object");
        return nullptr;
    }
    // Refused before anything is made, so that nothing of the entry is left half built.
    std::string label = where;
    if (label.empty()) {
        auto n = data.find("name");
        label = n != data.end() && n->is_string() ? n->get<std::string>() : "Object";
    }
    // The root has nesting 0, so level 64 is still built and level 65 is refused.
    if (nesting > kMaxNesting) {
        problem(label, "objects nest deeper than " + std::to_string(kMaxNesting) +
                           " levels; this one and all below it are left out");
        return nullptr;
    }
    if (std::string bad = numberProblem(data); !bad.empty()) {
        problem(label, bad + "; the object is left out");
        return nullptr;
    }
    Node* node = nullptr;
    if (auto t = data.find("template"); t != data.end()) {
        if (!t->is_string()) {
            problem(where, "\"template\" must be a text");
            return nullptr;
        }
        if (depth >= kMaxTemplateDepth) {
            problem(where, "templates nest too deeply (a template that uses itself?)");
            return nullptr;
        }
        auto templ = world_.resources().loadJson(t->get<std::string>());
        if (!templ) return nullptr;
        // A separate builder makes problems inside the template carry the template's name as their
        // source. If the template yields no node, this entry yields none either.
        SceneBuilder inner(world_, t->get<std::string>());
        node = inner.buildAt(*templ, parent, "", depth + 1, nesting);
        if (!node) return nullptr;
    } else {
        std::string name = "Object";
        if (auto n = data.find("name"); n != data.end() && n->is_string())
            name = n->get<std::string>();
        node = world_.createNode(name, parent);
    }
    std::string here = where.empty() ? node->name() : where;
    applyFields(*node, data, here);
    if (auto c = data.find("components"); c != data.end()) addComponents(*node, *c, here);
    if (auto ch = data.find("children"); ch != data.end()) {
        if (!ch->is_array()) {
            problem(here, "\"children\" must be an array");
        } else {
            for (size_t i = 0; i < ch->size(); ++i) {
                const auto& entry = (*ch)[i];
                std::string childName =
                    entry.is_object() && entry.contains("name") && entry["name"].is_string()
                        ? entry["name"].get<std::string>()
                        : indexName(i);
                // A refused child is simply absent; its siblings and this node stay. Under Glass,
                // an unnamed third child is reported as Glass/#2.
                buildAt(entry, node, here + "/" + childName, depth, nesting + 1);
            }
        }
    }
    // Last, so that a node built switched off never runs its hooks early.
    if (auto a = data.find("active"); a != data.end()) {
        // A template's own flag was applied when the inner build ended, so true here can switch
        // such a node on again.
        if (a->is_boolean()) {
            node->setActive(a->get<bool>());
        } else {
            problem(here, "\"active\" must be true or false");
        }
    }
    return node;
}

// An absent key leaves the node's value alone, which lets a template's values show through. A
// misshapen text, number or vector is reported and changes nothing either.
void SceneBuilder::applyFields(Node& node, const nlohmann::json& data, const std::string& where) {
    auto text = [&](const char* key, auto set) {
        if (auto v = data.find(key); v != data.end()) {
            if (v->is_string()) {
                set(v->get<std::string>());
            } else {
                problem(where, std::string("\"") + key + "\" must be a text");
            }
        }
    };
    text("name", [&](std::string s) { node.setName(std::move(s)); });
    text("tag", [&](std::string s) { node.setTag(std::move(s)); });
    if (auto v = data.find("layer"); v != data.end()) {
        if (v->is_number_integer()) {
            node.setLayer(v->get<int>());
        } else {
            problem(where, "\"layer\" must be a whole number");
        }
    }
    // buildAt has already refused numbers beyond the limits, so narrowing them to float below
    // cannot overflow.
    Vec3 vec;
    if (auto v = data.find("position"); v != data.end()) {
        if (readVec3(*v, vec, 0)) {
            node.setLocalPosition(vec);
        } else {
            problem(where, "\"position\" must be [x, y] or [x, y, z]");
        }
    }
    if (auto v = data.find("rotation"); v != data.end()) {
        if (v->is_number()) {
            node.setLocalRotation(v->get<float>());
        } else {
            problem(where, "\"rotation\" must be a number of degrees");
        }
    }
    if (auto v = data.find("scale"); v != data.end()) {
        if (v->is_number()) {
            float s = v->get<float>();
            // A single number scales z as well: 2 gives {2, 2, 2}, whereas [2, 2] gives {2, 2, 1}.
            node.setLocalScale({s, s, s});
        } else if (readVec3(*v, vec, 1)) {
            node.setLocalScale(vec);
        } else {
            problem(where, "\"scale\" must be a number, [x, y] or [x, y, z]");
        }
    }
    // Only true acts here; false leaves in place what a template has set.
    if (auto v = data.find("persistent"); v != data.end() && v->is_boolean() && v->get<bool>()) {
        world_.keepAcrossLoads(&node);
    }
}

// With two colliders from the template and three collider entries, the first two entries configure
// the existing ones in order and the third adds a new one.
void SceneBuilder::addComponents(Node& node, const nlohmann::json& list, const std::string& where) {
    if (!list.is_array()) {
        problem(where, "\"components\" must be an array");
        return;
    }
    // Only components the node had before this list (from its template) are overridden.
    std::set<const Component*> existingBefore;
    for (Component* c : node.allComponents()) existingBefore.insert(c);
    // The n-th entry of a type configures the n-th component of that type the node
    // already has (from its template); entries beyond those add new components, so a
    // node may carry several colliders.
    std::map<std::string, size_t> seen;
    for (const auto& entry : list) {
        auto type = entry.is_object() ? entry.find("type") : entry.end();
        if (!entry.is_object() || type == entry.end() || !type->is_string()) {
            problem(where, "a component entry needs a \"type\" text");
            continue;
        }
        std::string typeName = type->get<std::string>();
        size_t nth = seen[typeName]++;
        // Looked up anew for each entry, since attaching changes the list. The test against
        // existingBefore keeps an entry from reconfiguring a component that arrived during this
        // loop.
        auto existing = node.allByTypeName(typeName);
        Component* component =
            nth < existing.size() && existingBefore.count(existing[nth]) ? existing[nth] : nullptr;
        if (!component) {
            auto made = world_.registry().create(typeName);
            if (!made) {
                problem(where, "unknown component type \"" + typeName + "\"");
                continue;
            }
            component = node.attach(std::move(made), typeName);
        }
        // A throw ends only this component's configuration: it stays attached, its enabled flag is
        // still applied and the next entry follows.
        try {
            component->configure(entry);
        } catch (const std::exception& e) {
            problem(where, "component \"" + typeName + "\" has a bad field: " + e.what());
        }
        if (auto en = entry.find("enabled"); en != entry.end() && en->is_boolean()) {
            component->setEnabled(en->get<bool>());
        }
    }
}

}  // namespace engine
