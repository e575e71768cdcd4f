#pragma once

#include <string>

namespace engine::ui {

// Which picture an image shows, as data: a sprite of a named atlas, or a picture file
// under assets/. The drawing layer resolves it; nothing here loads pixels.
struct SpriteRef {
    std::string atlas;
    std::string sprite;
    std::string path;

    bool operator==(const SpriteRef&) const = default;
    bool empty() const { return sprite.empty() && path.empty(); }
    // "Common/coin" or the path, for messages.
    std::string describe() const { return path.empty() ? atlas + "/" + sprite : path; }
};

}  // namespace engine::ui
