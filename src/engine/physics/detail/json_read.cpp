/*
 * Reads optional fields out of a JSON object, giving the caller's fallback for an absent key and
 * throwing std::invalid_argument for a value of the wrong kind. Every number passes through
 * bounded, so values out of range are rejected here rather than clamped.
 */
#include "engine/physics/detail/json_read.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/physics/detail/b2_convert.h"

namespace engine::physics::detail {
namespace {

// The size is checked before the elements are touched. Integers count as numbers, so [1, 2.5]
// passes while [1] and [1, 2, 3] do not.
bool isPair(const nlohmann::json& v) {
    return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number();
}

// A number Box2D can use: finite and within the coordinate bound (checked as a double, since
// a float conversion of 1e308 would not even be defined).
float bounded(const nlohmann::json& v, const char* key) {
    double d = v.get<double>();
    // The bound itself is allowed: 1000000 passes and 1000001 throws.
    if (!std::isfinite(d) || std::fabs(d) > kMaxCoordinate) {
        throw std::invalid_argument(std::string("\"") + key + "\" holds " + v.dump() +
                                    ", beyond the limit of " +
                                    std::to_string(static_cast<long>(kMaxCoordinate)));
    }
    return static_cast<float>(d);
}

}  // namespace

float readFloat(const nlohmann::json& data, const char* key, float fallback) {
    auto v = data.find(key);
    if (v == data.end()) return fallback;
    // A key that holds null is present, so it throws instead of giving the fallback.
    if (!v->is_number())
        throw std::invalid_argument(std::string("\"") + key + "\" must be a number");
    return bounded(*v, key);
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
    return {bounded((*v)[0], key), bounded((*v)[1], key)};
}

bool readPoints(const nlohmann::json& data, const char* key, std::vector<Vec2>& out) {
    auto v = data.find(key);
    if (v == data.end()) return false;
    if (!v->is_array()) {
        throw std::invalid_argument(std::string("\"") + key + "\" must be a list of [x, y]");
    }
    // Collecting into a local list leaves out untouched when a later point throws.
    std::vector<Vec2> points;
    for (const auto& p : *v) {
        if (!isPair(p)) {
            throw std::invalid_argument(std::string("\"") + key + "\" must be a list of [x, y]");
        }
        points.push_back({bounded(p[0], key), bounded(p[1], key)});
    }
    // An empty list also gets here: it empties out and returns true, unlike an absent key.
    out = std::move(points);
    return true;
}

}  // namespace engine::physics::detail
