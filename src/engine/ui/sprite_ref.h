#pragma once

#include <string>

namespace engine::ui {

// Which picture an image shows, as data: a sprite of a named atlas, a picture file under
// assets/, or what a camera drawing into a texture shows (by the camera's target name;
// the magnifier). The drawing layer resolves it; nothing here loads pixels.
struct SpriteRef {
    std::string atlas;
    std::string sprite;
    std::string path;
    std::string texture;

    bool operator==(const SpriteRef&) const = default;
    bool empty() const { return sprite.empty() && path.empty() && texture.empty(); }
    // "Common/coin", the path, or "camera texture <name>", for messages.
    std::string describe() const {
        if (!texture.empty()) return "camera texture " + texture;
        return path.empty() ? atlas + "/" + sprite : path;
    }
};

}  // namespace engine::ui
