#pragma once

#include <memory>
#include <string>

#include "engine/render/sprite.h"

namespace engine::render {

class Painter;

// A sprite named by resource path and loaded at its first draw; a run that draws nothing
// only looks for its file (see Drawable::prepare).
class SpriteSlot {
  public:
    void setPath(std::string path);
    // A sprite already loaded; its path is remembered.
    void set(std::shared_ptr<const Sprite> sprite);
    const std::string& path() const { return path_; }

    // Loads it now if it is still to be loaded; nullptr when missing.
    const std::shared_ptr<const Sprite>& resolve(Painter& painter);
    // Reports a missing file once, without reading the picture.
    void check(Painter& painter);
    // What is loaded so far.
    const std::shared_ptr<const Sprite>& current() const { return sprite_; }

  private:
    std::string path_;
    bool pending_ = false;
    bool checked_ = false;
    std::shared_ptr<const Sprite> sprite_;
};

}  // namespace engine::render
