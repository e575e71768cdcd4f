// The sprite atlas registry and sprite lookup of Global.
#include <memory>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/render/sprite_view.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_tree.h"
#include "game/core/game_host.h"
#include "game/services/global.h"

namespace {

// Keeps a registry from short atlas names to resource paths and puts pictures from those atlases
// on images and sprite views. The SetSprite overloads that take an atlas name look it up in
// spriteAtlases, reduce the stored path to a folder with AtlasFolder, and ask the shared sprite
// library for the picture before touching the target. Names must therefore be registered first,
// while LoadSpriteAtlas and the overload taking a SpriteAtlas work without the registry. Failures
// come back as false or nullopt.
constexpr const char* kAtlasPrefix = "SpriteAtlases/";

// Lookups load the sprite to learn that it exists and how big it is. The library belongs
// to the assets folder of the running world, so a new world (a test's new "process")
// gets a new one.
struct Lookup {
    // Not owned; its address is kept only to notice that the running world has changed.
    const engine::Resources* resources = nullptr;
    std::unique_ptr<engine::render::SpriteLibrary> library;
};

Lookup& lookup() {
    static Lookup l;
    return l;
}

engine::render::SpriteLibrary& library() {
    Lookup& l = lookup();
    const engine::Resources& resources = GameHost::World().resources();
    // Replacing the library destroys the old one, so a reference returned by an earlier call must
    // not be held across a change of world.
    if (!l.library || l.resources != &resources) {
        l.library = std::make_unique<engine::render::SpriteLibrary>(resources);
        l.resources = &resources;
    }
    return *l.library;
}

// The folder behind a registered atlas name, or nothing (logged) for an unknown one.
const std::string* registeredFolder(const std::map<std::string, std::string>& atlases,
                                    const std::string& atlas, const std::string& name) {
    auto it = atlases.find(atlas);
    if (it == atlases.end()) {
        GameHost::Log().error("SetSprite: sprite atlas \"" + atlas +
                              "\" is not registered (sprite \"" + name + "\")");
        return nullptr;
    }
    // Points into the map, so it is good only until the entry is erased, as ResetSpritePackers
    // does.
    return &it->second;
}

}  // namespace

std::map<std::string, std::string> Global::spriteAtlases;

void Global::InitSpritePacker() {
    // A second run without ResetSpritePackers changes nothing and logs an error for each name.
    for (const char* atlas : {"Animals", "GameItem", "StoreItem", "Common", "LevelSelection"}) {
        AddSpritePacker(atlas);
    }
}

bool Global::AddSpritePacker(const std::string& atlas) {
    if (spriteAtlases.count(atlas)) {
        GameHost::Log().error("sprite atlas \"" + atlas + "\" is registered twice");
        return false;
    }
    // "Common" is stored as "SpriteAtlases/Common".
    spriteAtlases[atlas] = kAtlasPrefix + atlas;
    return true;
}

bool Global::HasSpritePacker(const std::string& atlas) {
    return spriteAtlases.count(atlas) != 0;
}

void Global::ResetSpritePackers() {
    spriteAtlases.clear();
    // The library goes too, so the next lookup builds a new one even for the same world.
    lookup() = {};
}

std::string Global::AtlasFolder(const std::string& resourcePath) {
    const std::string prefix = kAtlasPrefix;
    // "SpriteAtlases/Common" gives "Common"; a path without the prefix passes through unchanged,
    // so callers may give either form.
    if (resourcePath.compare(0, prefix.size(), prefix) == 0) {
        return resourcePath.substr(prefix.size());
    }
    return resourcePath;
}

std::optional<engine::render::SpriteAtlas> Global::LoadSpriteAtlas(
    const std::string& resourcePath) {
    engine::render::SpriteAtlas atlas = library().atlas(AtlasFolder(resourcePath));
    if (atlas.names().empty()) {
        GameHost::Log().error("sprite atlas \"" + resourcePath + "\": no pictures in assets/" +
                              "Atlases/" + atlas.name() + "/");
        return std::nullopt;
    }
    return atlas;
}

bool Global::SetSprite(engine::ui::Image* image, const engine::render::SpriteAtlas& atlas,
                       const std::string& name, bool nativeSize) {
    if (!image) return false;
    // The library reports a missing or broken picture once, naming its file.
    auto sprite = library().get(atlas.name(), name);
    // The image has not been touched yet, so a failed lookup leaves its old picture in place.
    if (!sprite) return false;
    image->setSprite(atlas.name(), name);
    if (!nativeSize) return true;
    auto* layout = image->node().get<engine::ui::RectLayout>();
    if (!layout) {
        GameHost::Log().warning("SetSprite: " + image->node().path() +
                                " has no RectLayout to size");
        return true;
    }
    const engine::Node* parent = image->node().parent();
    auto parentPlace = parent ? engine::ui::placeOf(*parent) : std::nullopt;
    // The size is half the picture's pixels: 200 by 100 becomes 100 by 50. Without a placed parent
    // an empty rectangle stands in for the parent's.
    layout->setSizeIn(parentPlace ? parentPlace->rect : engine::ui::Rect{},
                      sprite->pixelSize() * 0.5f);
    return true;
}

bool Global::SetSprite(engine::ui::Image* image, const std::string& atlas, const std::string& name,
                       bool nativeSize) {
    const std::string* path = registeredFolder(spriteAtlases, atlas, name);
    // The registry is asked before the target is checked, so an unknown atlas is logged even when
    // the image is null.
    if (!path || !image) return false;
    return SetSprite(image, library().atlas(AtlasFolder(*path)), name, nativeSize);
}

bool Global::SetSprite(engine::render::SpriteView* renderer, const std::string& atlas,
                       const std::string& name) {
    const std::string* path = registeredFolder(spriteAtlases, atlas, name);
    if (!path || !renderer) return false;
    std::string folder = AtlasFolder(*path);
    if (!library().get(folder, name)) return false;
    renderer->setSprite(folder, name);
    return true;
}
