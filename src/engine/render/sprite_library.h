#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/resources/resources.h"

namespace engine::render {

class SpriteLibrary;

// A folder of SVG files, "Atlases/<name>/", looked up by file name.
class SpriteAtlas {
  public:
    SpriteAtlas(SpriteLibrary& library, std::string name)
        : library_(&library), name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    // nullptr (logged once) when there is no such sprite.
    std::shared_ptr<const Sprite> get(std::string_view spriteName) const;
    // The sprites in the folder, sorted; empty when the folder is missing.
    std::vector<std::string> names() const;

  private:
    SpriteLibrary* library_;
    std::string name_;
};

// Loads sprites from SVG files under the assets folder, once per path. A sprite may have a
// JSON file of the same name beside it: {"pivot": [x, y], "pixelsPerUnit": n}, and
// "border": [left, bottom, right, top] for an interface image drawn nine-sliced.
class SpriteLibrary {
  public:
    explicit SpriteLibrary(const Resources& resources);

    // By resource path: "Sprites/Ink/ink_black" is assets/Sprites/Ink/ink_black.svg.
    // nullptr when missing or malformed; the problem is logged once, naming the file.
    std::shared_ptr<const Sprite> get(std::string_view path);
    // From an atlas folder: get("Common", "tap") is Atlases/Common/tap.svg.
    std::shared_ptr<const Sprite> get(std::string_view atlas, std::string_view name);
    // Whether the sprite's file is there, reported as get reports a missing one, without
    // reading it: a run nobody watches checks its art this way.
    bool has(std::string_view path);
    SpriteAtlas atlas(std::string_view name) { return SpriteAtlas(*this, std::string(name)); }
    static std::string atlasPath(std::string_view atlas, std::string_view name);

    const Resources& resources() const { return resources_; }
    // Forgets every loaded sprite (they reload on next use).
    void clear() {
        cache_.clear();
        found_.clear();
    }

  private:
    std::shared_ptr<Sprite> load(const std::filesystem::path& file);

    const Resources& resources_;
    ResourceCache<Sprite> cache_;
    std::map<std::string, bool, std::less<>> found_;
    uint64_t nextId_ = 1;
    std::string loadingPath_;
};

}  // namespace engine::render
