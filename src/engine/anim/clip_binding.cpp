/*
 * Ties a clip's tracks to nodes and writes their sampled values into them. The constructor
 * resolves each track once through check(), which logs and marks those that can't work; apply()
 * then walks the rest, using keyAt() for stepped tracks and sample() for the others. Bound tracks
 * point into the clip, which the shared pointer keeps alive, so its track list must not change
 * while a binding exists.
 */
#include "engine/anim/clip_binding.h"

#include <algorithm>
#include <cstdint>

#include "engine/anim/hooks.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"

namespace engine::anim {

ClipBinding::ClipBinding(Node& root, std::shared_ptr<const Clip> clip) : clip_(std::move(clip)) {
    for (const Track& track : clip_->tracks) {
        Bound bound{&track, {}};
        check(bound, root);
        bound_.push_back(bound);
    }
}

void ClipBinding::check(Bound& bound, Node& root) {
    const Track& track = *bound.track;
    Node* target = track.path.empty() ? &root : root.find(track.path);
    std::string what = std::string(propertyName(track.property)) + " track on \"" +
                       (track.path.empty() ? root.name() : track.path) + "\"";
    auto skip = [&](const std::string& why) {
        root.world().log().error(clip_->name + ": " + what + " " + why + " under " + root.path() +
                                 "; track skipped");
        bound.usable = false;
    };
    if (!target) return skip("finds no such object");
    // Held as a NodeRef because the node may be destroyed while the binding lives; apply() checks
    // for that each time.
    bound.node = target->ref();
    if (track.property == Property::Color || track.property == Property::Alpha) {
        if (!readTint(*target)) skip("finds nothing with a colour");
    } else if (track.property == Property::Sprite) {
        // Asked with an empty name would change the picture; a probe needs no change.
        if (!target->get<SpriteSwappable>() && !target->world().findSystem<PropertyHooks>()) {
            skip("finds nothing that shows a sprite");
        }
    }
}

void ClipBinding::restart() {
    // SIZE_MAX matches no key index, so the next apply() takes every stepped key for a new one.
    for (Bound& b : bound_) b.appliedKey = SIZE_MAX;
}

void ClipBinding::apply(double time) {
    // Past the end the clip holds its last moment; looping is left to the caller.
    time = std::clamp(time, 0.0, clip_->length);
    for (Bound& b : bound_) {
        if (!b.usable) continue;
        Node* n = b.node.get();
        if (!n || n->isDestroyed()) continue;
        const Track& track = *b.track;
        if (isStepped(track.property)) {
            size_t key = track.keyAt(time);
            // With keys at 0 and 2, frames at 0.5 and 1.5 both find key 0, so only the first one
            // writes.
            if (key == b.appliedKey) continue;
            b.appliedKey = key;
            if (track.property == Property::Active) {
                n->setActive(track.keys[key].value[0] > 0.5f);
            } else {
                writeSprite(*n, track.keys[key].sprite);
            }
            continue;
        }
        auto v = track.sample(time);
        switch (track.property) {
            case Property::Position:
                // z is written back as it stands, so a clip moves the node in the plane and leaves
                // its depth alone.
                n->setLocalPosition({v[0], v[1], n->localPosition().z});
                break;
            case Property::Rotation:
                n->setLocalRotation(v[0]);
                break;
            case Property::Scale:
                n->setLocalScale({v[0], v[1], n->localScale().z});
                break;
            case Property::Color:
                writeTint(*n, {v[0], v[1], v[2], v[3]});
                break;
            case Property::Alpha:
                // The colour is read afresh each time, so the red, green and blue set by a colour
                // track or other code survive.
                if (auto c = readTint(*n)) writeTint(*n, c->withAlpha(v[0]));
                break;
            case Property::Active:
            // Already handled above; listed so that the switch names every Property.
            case Property::Sprite:
                break;
        }
    }
}

}  // namespace engine::anim
