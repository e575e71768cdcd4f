/*
 * Turns a camera's node position, size and viewport fractions into the transform between pixels
 * and world units. The output size gives the viewport's pixel area, that area gives the scale, and
 * view() bundles the results. Enabled cameras list themselves with the world, and main() picks
 * from that list when no usable tagged camera exists.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/render/json_fields.h"

namespace engine::render {

void Camera::setTargetSize(int width, int height) {
    // One bad side zeroes both, so 300 x 0 becomes 0 x 0 and the camera draws to the screen.
    if (width <= 0 || height <= 0) width = height = 0;
    targetWidth_ = width;
    targetHeight_ = height;
    // A texture that already has the new size is kept; otherwise targetTexture() is null until
    // another is set.
    if (!targetTexture_ || targetTexture_->width() != width || targetTexture_->height() != height) {
        targetTexture_.reset();
    }
}

Vec2 Camera::outputSize() const {
    if (rendersToTexture()) {
        return {static_cast<float>(targetWidth_), static_cast<float>(targetHeight_)};
    }
    return outputSize_;
}

Vec2 Camera::position() const {
    return node().position().xy() + viewOffset_;
}

PixelArea Camera::viewportPixels() const {
    Vec2 out = outputSize();
    return {viewport_.x * out.x, viewport_.y * out.y, viewport_.w * out.x, viewport_.h * out.y};
}

float Camera::pixelsPerUnit() const {
    float h = viewportPixels().h;
    // The height spans 2 * size_ world units: 1334 pixels at size 6 give about 111.2 pixels per
    // unit. A viewport without height yields 1, not a zero scale.
    return h > 0 ? h / (2 * size_) : 1;
}

ViewTransform Camera::view() const {
    return {position(), pixelsPerUnit(), viewportPixels()};
}

void Camera::configure(const nlohmann::json& data) {
    if (auto it = data.find("size"); it != data.end() && it->is_number()) setSize(it->get<float>());
    if (auto it = data.find("depth"); it != data.end() && it->is_number_integer()) {
        depth_ = it->get<int>();
    }
    if (auto c = colorField(data, "background")) background_ = *c;
    if (auto it = data.find("clear"); it != data.end() && it->is_boolean())
        clears_ = it->get<bool>();
    if (auto it = data.find("cullingMask"); it != data.end() && it->is_number_unsigned()) {
        cullingMask_ = it->get<uint32_t>();
    }
    if (auto it = data.find("layers"); it != data.end() && it->is_array()) {
        // The list replaces the whole mask, even one just read from "cullingMask": [0, 3] gives 1
        // | 8 = 9.
        cullingMask_ = 0;
        for (const auto& l : *it) {
            if (l.is_number_integer() && l.get<int>() >= 0 && l.get<int>() < 32) {
                cullingMask_ |= 1u << l.get<int>();
            }
        }
    }
    if (auto it = data.find("viewport");
        it != data.end() && it->is_array() && it->size() == 4 &&
        std::all_of(it->begin(), it->end(), [](const auto& v) { return v.is_number(); })) {
        viewport_ = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                     (*it)[3].get<float>()};
    }
    if (auto s = vec2Field(data, "targetSize")) {
        setTargetSize(static_cast<int>(s->x), static_cast<int>(s->y));
    }
    if (auto it = data.find("targetName"); it != data.end() && it->is_string()) {
        targetName_ = it->get<std::string>();
    }
}

void Camera::onEnable() {
    world().enabledList(kListName).push_back(this);
}

void Camera::onDisable() {
    std::erase(world().enabledList(kListName), this);
}

Camera* Camera::main(const World& world) {
    if (Node* tagged = world.findWithTag(kMainTag)) {
        // A tagged camera wins even if it renders to a texture; a disabled one falls through to
        // the search.
        if (auto* c = tagged->get<Camera>(); c && c->isActiveAndEnabled()) return c;
    }
    Camera* best = nullptr;
    for (Component* c : world.enabledList(kListName)) {
        auto* camera = static_cast<Camera*>(c);
        if (!camera->isActiveAndEnabled() || camera->rendersToTexture()) continue;
        // The strict comparison keeps the camera listed first when depths tie.
        if (!best || camera->depth() < best->depth()) best = camera;
    }
    return best;
}

}  // namespace engine::render
