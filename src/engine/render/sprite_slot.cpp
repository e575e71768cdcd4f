/*
 * Puts off loading a sprite until it is drawn. setPath() marks the slot pending and resolve() ends
 * that, while check() only looks for the file and leaves the load still to be done.
 */
#include "engine/render/sprite_slot.h"

#include "engine/render/painter.h"
#include "engine/render/sprite_library.h"

namespace engine::render {

void SpriteSlot::setPath(std::string path) {
    path_ = std::move(path);
    sprite_.reset();
    pending_ = !path_.empty();
    checked_ = false;
}

void SpriteSlot::set(std::shared_ptr<const Sprite> sprite) {
    sprite_ = std::move(sprite);
    path_ = sprite_ ? sprite_->path : std::string();
    pending_ = false;
}

const std::shared_ptr<const Sprite>& SpriteSlot::resolve(Painter& painter) {
    if (pending_) {
        // Cleared whatever the outcome, so a missing sprite is not requested again at each draw.
        pending_ = false;
        sprite_ = painter.sprites().get(path_);
    }
    return sprite_;
}

void SpriteSlot::check(Painter& painter) {
    if (!pending_ || checked_) return;
    checked_ = true;
    painter.sprites().has(path_);
}

}  // namespace engine::render
