#include "engine/physics/detail/json_read.h"

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace engine::physics::detail {
namespace {

bool isPair(const nlohmann::json& v) {
    return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number();
}

}  // namespace

float readFloat(const nlohmann::json& data, const char* key, float fallback) {
    auto v = data.find(key);
    if (v == data.end()) return fallback;
    if (!v->is_number())
        throw std::invalid_argument(std::string("\"") + key + "\" must be a number");
    return v->get<float>();
}

bool readBool(const nlohmann::json& data, const char* key, bool fallback) {
    auto v = data.find(key);
    if (v == data.end()) return fallback;
    if (!v->is_boolean()) {
        throw std::invalid_argument(std::string("\"") + key + "\" must be true or false");
    }
    return v->get<bool>();
}

Vec2 readVec2(const nlohmann::json& data, const char* key, Vec2 fallback) {
    auto v = data.find(key);
    if (v == data.end()) return fallback;
    if (!isPair(*v)) throw std::invalid_argument(std::string("\"") + key + "\" must be [x, y]");
    return {(*v)[0].get<float>(), (*v)[1].get<float>()};
}

bool readPoints(const nlohmann::json& data, const char* key, std::vector<Vec2>& out) {
    auto v = data.find(key);
    if (v == data.end()) return false;
    if (!v->is_array()) {
        throw std::invalid_argument(std::string("\"") + key + "\" must be a list of [x, y]");
    }
    std::vector<Vec2> points;
    for (const auto& p : *v) {
        if (!isPair(p)) {
            throw std::invalid_argument(std::string("\"") + key + "\" must be a list of [x, y]");
        }
        points.push_back({p[0].get<float>(), p[1].get<float>()});
    }
    out = std::move(points);
    return true;
}

}  // namespace engine::physics::detail
