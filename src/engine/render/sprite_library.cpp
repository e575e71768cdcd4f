/*
 * Serves sprites by resource path. get() records the path and asks the cache, which was given
 * load() as its loader. load() reads the SVG, then lets an optional JSON file beside it replace
 * the default pivot, scale and border. Without a picture there is no sprite, but malformed JSON or
 * a bad border is logged and the sprite is still returned. has() keeps its own answers apart from
 * the cache, and SpriteAtlas puts its folder in front of a name before asking the library.
 */
#include "engine/render/sprite_library.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "engine/render/json_fields.h"

namespace engine::render {

namespace fs = std::filesystem;

std::shared_ptr<const Sprite> SpriteAtlas::get(std::string_view spriteName) const {
    return library_->get(name_, spriteName);
}

std::vector<std::string> SpriteAtlas::names() const {
    std::vector<std::string> out;
    std::string folder = "Atlases/" + name_;
    if (Resources::checkPath(folder)) return out;
    std::error_code ec;
    // With ec, a folder that cannot be opened gives an end iterator instead of an exception, so
    // the list stays empty.
    for (const auto& entry : fs::directory_iterator(library_->resources().root() / folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".svg") {
            out.push_back(entry.path().stem().string());
        }
    }
    // Directory order is unspecified; sorting gives the same list on every platform.
    std::sort(out.begin(), out.end());
    return out;
}

// The loader captures this, so the cache is tied to this object's address. resources is held by
// reference and must outlive the library.
SpriteLibrary::SpriteLibrary(const Resources& resources)
    : resources_(resources),
      cache_(resources, {".svg"}, [this](const fs::path& file) { return load(file); }) {}

std::string SpriteLibrary::atlasPath(std::string_view atlas, std::string_view name) {
    return "Atlases/" + std::string(atlas) + "/" + std::string(name);
}

std::shared_ptr<const Sprite> SpriteLibrary::get(std::string_view path) {
    // The loader receives only the file, so the path travels to load() through this member and
    // must be set before the cache is asked.
    loadingPath_ = path;
    return cache_.get(path);
}

bool SpriteLibrary::has(std::string_view path) {
    auto it = found_.find(path);
    // A negative answer is stored too, so a file that appears later goes unnoticed here until
    // clear().
    if (it == found_.end())
        it =
            found_.emplace(std::string(path), resources_.resolve(path, {".svg"}).has_value()).first;
    return it->second;
}

std::shared_ptr<const Sprite> SpriteLibrary::get(std::string_view atlas, std::string_view name) {
    return get(atlasPath(atlas, name));
}

std::shared_ptr<Sprite> SpriteLibrary::load(const fs::path& file) {
    Logger& log = resources_.log();
    auto image = SvgImage::load(file, log);
    if (!image) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    // clear() does not reset the counter, so a reloaded sprite gets a new id and cannot pick up
    // textures that SpriteTextures stored under the old one.
    sprite->id = nextId_++;
    sprite->path = loadingPath_;
    sprite->name = file.stem().string();
    sprite->image = std::move(image);

    fs::path sidecar = fs::path(file).replace_extension(".json");
    std::error_code ec;
    if (fs::is_regular_file(sidecar, ec)) {
        std::ifstream in(sidecar);
        // The false turns exceptions off: a syntax error yields a discarded value, which fails the
        // is_object() test below.
        auto data = nlohmann::json::parse(in, nullptr, false);
        if (!data.is_object()) {
            log.error("malformed sprite settings " + sidecar.string() + ": not a JSON object");
        } else {
            if (auto p = vec2Field(data, "pivot")) sprite->pivot = *p;
            auto ppu = data.find("pixelsPerUnit");
            // Zero would make worldSize() divide by zero; a value refused here leaves the default
            // in place.
            if (ppu != data.end() && ppu->is_number() && ppu->get<float>() > 0) {
                sprite->pixelsPerUnit = ppu->get<float>();
            }
            // [left, bottom, right, top]: the edges a sliced interface image keeps.
            auto border = data.find("border");
            if (border != data.end()) {
                bool ok = border->is_array() && border->size() == 4;
                // Checking ok first keeps a non-array from being indexed, and the types are
                // settled before any number is read.
                for (size_t i = 0; ok && i < 4; ++i) ok = (*border)[i].is_number();
                float edges[4] = {};
                for (size_t i = 0; ok && i < 4; ++i) {
                    edges[i] = (*border)[i].get<float>();
                    ok = edges[i] >= 0;
                }
                // The edges must leave a middle to stretch: without one, an image drawn
                // taller or wider than its picture has nothing to fill the gap with.
                Vec2 size = sprite->pixelSize();
                // For a picture 100 wide, left 60 with right 40 is refused, while 60 with 39
                // leaves one pixel to stretch.
                if (ok && (edges[0] + edges[2] >= size.x || edges[1] + edges[3] >= size.y)) {
                    log.error("malformed sprite settings " + sidecar.string() +
                              ": \"border\" leaves no middle of the " +
                              std::to_string(static_cast<int>(size.x)) + " x " +
                              std::to_string(static_cast<int>(size.y)) + " picture to stretch");
                } else if (ok) {
                    sprite->border = {edges[0], edges[1], edges[2], edges[3]};
                } else {
                    log.error("malformed sprite settings " + sidecar.string() +
                              ": \"border\" is not [left, bottom, right, top]");
                }
            }
        }
    }
    return sprite;
}

}  // namespace engine::render
