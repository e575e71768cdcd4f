/*
 * Builds a clip from JSON and reports what is wrong with the data in words. loadClip() fetches the
 * file and hands it to parseClip(), which reads each track through readTrack(), and that calls
 * readValue() for each key. The inner two return a problem text, or nothing on success, and each
 * caller puts its own place in front: "source: track 2: key 0: value must be a number; track
 * skipped". One bad key costs its whole track, but the other tracks are kept.
 */
#include "engine/anim/clip_loader.h"

#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "engine/resources/resources.h"

namespace engine::anim {

namespace {

using nlohmann::json;

// Reads one key's value into `key`; the problem otherwise.
std::optional<std::string> readValue(Property property, const json& v, Key& key) {
    // Fills key.value from the front. Some entries may already be written when it returns false,
    // which does no harm, as readTrack() then gives up the track.
    auto numbers = [&](size_t least, size_t most) -> bool {
        if (!v.is_array() || v.size() < least || v.size() > most) return false;
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) return false;
            key.value[i] = v[i].get<float>();
        }
        return true;
    };
    switch (property) {
        case Property::Position:
            if (numbers(2, 2)) return std::nullopt;
            return "value must be [x, y]";
        case Property::Scale:
            if (v.is_number()) {
                // One number scales both axes alike: 2 becomes 2, 2.
                key.value[0] = key.value[1] = v.get<float>();
                return std::nullopt;
            }
            if (numbers(2, 2)) return std::nullopt;
            return "value must be a number or [x, y]";
        case Property::Rotation:
        case Property::Alpha:
            if (!v.is_number()) return "value must be a number";
            key.value[0] = v.get<float>();
            return std::nullopt;
        case Property::Color:
            if (v.is_string()) {
                auto c = Color::fromHex(v.get<std::string>());
                if (!c) return "value \"" + v.get<std::string>() + "\" is not a colour";
                key.value = {c->r, c->g, c->b, c->a};
                return std::nullopt;
            }
            // Opaque unless a fourth number overwrites it: [1, 0, 0] ends as 1, 0, 0, 1.
            key.value[3] = 1;
            if (numbers(3, 4)) return std::nullopt;
            return "value must be [r, g, b], [r, g, b, a] or \"#RRGGBB\"";
        case Property::Active:
            if (!v.is_boolean()) return "value must be true or false";
            key.value[0] = v.get<bool>() ? 1.0f : 0.0f;
            return std::nullopt;
        case Property::Sprite:
            if (!v.is_string()) return "value must be a sprite name";
            key.sprite = v.get<std::string>();
            return std::nullopt;
    }
    // Reached only if property holds a value outside the enum, since each case above returns.
    return "value of unknown kind";
}

std::optional<std::string> readTrack(const json& t, Track& track) {
    if (!t.is_object()) return "must be an object";
    // Without a path the track keeps its empty one and so animates the root node itself.
    if (auto p = t.find("path"); p != t.end()) {
        if (!p->is_string()) return "\"path\" must be text";
        track.path = p->get<std::string>();
    }
    auto prop = t.find("property");
    if (prop == t.end() || !prop->is_string()) return "needs a \"property\"";
    auto property = propertyFromName(prop->get<std::string>());
    if (!property) return "unknown property \"" + prop->get<std::string>() + "\"";
    // Must be set before the keys are read, since readValue() picks the accepted form by it.
    track.property = *property;
    auto keys = t.find("keys");
    // Refusing an empty array means a loaded track has at least one key, which
    // ClipBinding::apply() counts on when it indexes a stepped track's keys.
    if (keys == t.end() || !keys->is_array() || keys->empty()) {
        return "needs a non-empty \"keys\" array";
    }
    for (size_t i = 0; i < keys->size(); ++i) {
        const json& k = (*keys)[i];
        std::string where = "key " + std::to_string(i) + ": ";
        if (!k.is_object()) return where + "must be an object";
        Key key;
        auto time = k.find("time");
        if (time == k.end() || !time->is_number() || time->get<double>() < 0) {
            return where + "needs a \"time\" of 0 or more";
        }
        key.time = time->get<double>();
        auto value = k.find("value");
        if (value == k.end()) return where + "needs a \"value\"";
        if (auto bad = readValue(track.property, *value, key)) return where + *bad;
        if (auto e = k.find("ease"); e != k.end()) {
            // An ease that isn't text fails like an unknown name; dump() can print it in the
            // message whatever its type.
            auto ease = e->is_string() ? tween::easeFromName(e->get<std::string>()) : std::nullopt;
            if (!ease) return where + "unknown ease " + e->dump();
            key.ease = *ease;
        }
        // Keys may come in any order of time here; Clip::add() sorts them.
        track.keys.push_back(std::move(key));
    }
    return std::nullopt;
}

}  // namespace

std::shared_ptr<Clip> parseClip(const json& data, std::string_view source, Logger& log) {
    auto tracks = data.is_object() ? data.find("tracks") : data.end();
    if (!data.is_object() || tracks == data.end() || !tracks->is_array()) {
        log.error(std::string(source) + ": a clip needs a \"tracks\" array");
        return nullptr;
    }
    auto clip = std::make_shared<Clip>();
    clip->name = std::string(source);
    // An optional length may lie beyond the last key, and the final values then hold until it. A
    // shorter one is stretched by add(): length 1 with a last key at 2 ends as 2.
    if (auto length = data.find("length"); length != data.end()) {
        if (length->is_number() && length->get<double>() >= 0) {
            clip->length = length->get<double>();
        } else {
            log.error(std::string(source) + ": \"length\" must be a number of seconds; ignored");
        }
    }
    for (size_t i = 0; i < tracks->size(); ++i) {
        Track track;
        if (auto bad = readTrack((*tracks)[i], track)) {
            log.error(std::string(source) + ": track " + std::to_string(i) + ": " + *bad +
                      "; track skipped");
            continue;
        }
        clip->add(std::move(track));
    }
    // The clip may have no tracks at all if each was skipped; null is kept for data without a
    // "tracks" array.
    return clip;
}

std::shared_ptr<Clip> loadClip(const Resources& resources, std::string_view path) {
    auto data = resources.loadJson(path);
    if (!data) return nullptr;
    std::string source(path);
    // The suffix is added for the messages only; the file was looked up by the path as given.
    if (!source.ends_with(".json")) source += ".json";
    return parseClip(*data, source, resources.log());
}

}  // namespace engine::anim
