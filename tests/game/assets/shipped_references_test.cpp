// Everything the shipped data and the game's code ask for by name is shipped. A missing
// picture only shows as a log line at run time (and a hole on screen), so the data is
// checked here, where a missing name fails the build instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "engine/render/svg_image.h"
#include "engine/resources/resources.h"
#include "files_under.h"
#include "game/services/global.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kAssets = INKFLOW_ASSETS_DIR;

struct Wanted {
    std::string resource;  // resource path without extension
    std::vector<std::string> extensions;
    std::string askedBy;  // file and place, for the message
};

class ShippedReferences : public ::testing::Test {
  protected:
    engine::CapturedLog captured;
    engine::Logger log{captured.sink()};
    engine::Resources resources{kAssets, log};

    static json readJson(const fs::path& file) {
        std::ifstream in(file);
        return json::parse(in, nullptr, false);
    }

    // Lists what nobody shipped, one line each, for a readable failure.
    std::string missing(const std::vector<Wanted>& wanted) const {
        std::string out;
        for (const Wanted& w : wanted) {
            if (!resources.exists(w.resource, w.extensions)) {
                out += "  " + w.askedBy + " asks for \"" + w.resource + "\"\n";
            }
        }
        return out;
    }
};

std::string materialPath(const std::string& name) {
    return name.find('/') == std::string::npos ? "Materials/" + name : name;
}

// The names an object tree of a scene or template gives to pictures, materials,
// templates and animation clips. (Sounds are named by the code, not the data: their
// names are checked with the audio.)
void collect(const json& node, const std::string& where, std::vector<Wanted>& out) {
    if (node.is_array()) {
        for (size_t i = 0; i < node.size(); ++i) {
            collect(node[i], where + "[" + std::to_string(i) + "]", out);
        }
        return;
    }
    if (!node.is_object()) return;
    auto text = [&node](const char* key) -> std::string {
        auto it = node.find(key);
        return it != node.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    std::string here = where;
    if (std::string name = text("name"); !name.empty()) here += " \"" + name + "\"";
    if (std::string type = text("type"); !type.empty()) here += " " + type;

    std::string atlas = text("atlas"), sprite = text("sprite"), path = text("path");
    if (!atlas.empty() && !sprite.empty()) {
        out.push_back({"Atlases/" + atlas + "/" + sprite, {".svg"}, here});
    } else if (!sprite.empty()) {
        out.push_back({sprite, {".svg"}, here});  // particles name their picture by path
    }
    if (!path.empty()) out.push_back({path, {".svg"}, here});
    if (std::string material = text("material"); !material.empty()) {
        out.push_back({materialPath(material), {".json"}, here});
    }
    for (const char* key : {"template", "mould"}) {
        if (std::string t = text(key); !t.empty()) out.push_back({t, {".json"}, here});
    }
    // Animation clips by path: a state machine state's "clip", a clip player's "clips".
    if (std::string clip = text("clip"); !clip.empty()) out.push_back({clip, {".json"}, here});
    if (auto clips = node.find("clips"); clips != node.end() && clips->is_object()) {
        for (const auto& [name, clip] : clips->items()) {
            if (clip.is_string()) out.push_back({clip.get<std::string>(), {".json"}, here});
        }
    }
    for (const auto& [key, value] : node.items()) {
        if (value.is_structured()) collect(value, here + "." + key, out);
    }
}

TEST_F(ShippedReferences, ScenesAndTemplatesNameOnlyShippedResources) {
    std::vector<Wanted> wanted;
    for (const char* folder : {"Scenes", "Prefabs", "Effects"}) {
        if (!fs::exists(kAssets / folder)) continue;
        for (const fs::path& file : testing_support::filesUnder(kAssets / folder, {".json"})) {
            json data = readJson(file);
            ASSERT_FALSE(data.is_discarded()) << file << " is not JSON";
            collect(data, fs::relative(file, kAssets).string(), wanted);
        }
    }
    EXPECT_GT(wanted.size(), 50u) << "the walk found almost nothing: has the data format changed?";
    EXPECT_EQ(missing(wanted), "");
}

TEST_F(ShippedReferences, TablesNameShippedArt) {
    std::vector<Wanted> wanted;
    for (const json& item : readJson(kAssets / "Json/Item.json")) {
        std::string at = "Json/Item " + std::to_string(item["ID"].get<int>());
        auto name = [&item](const char* key) { return item[key].get<std::string>(); };
        if (name("inkBar") != "0")
            wanted.push_back({"Sprites/Ink/" + name("inkBar"), {".svg"}, at});
        if (name("gameIcon") != "0") {
            wanted.push_back({"Atlases/GameItem/" + name("gameIcon"), {".svg"}, at});
        }
        if (name("showIcon") != "0") {
            wanted.push_back({"Atlases/StoreItem/" + name("showIcon"), {".svg"}, at});
        }
        // A pencil's strokes are drawn with the material of its name.
        if (item["itemType"].get<int>() == 1) {
            wanted.push_back({"Materials/" + name("gameIcon"), {".json"}, at});
        }
    }
    for (const json& section : readJson(kAssets / "Json/Section.json")) {
        wanted.push_back({"Atlases/LevelSelection/" + section["icon"].get<std::string>(),
                          {".svg"},
                          "Json/Section " + std::to_string(section["ID"].get<int>())});
    }
    EXPECT_EQ(missing(wanted), "");
}

TEST_F(ShippedReferences, EveryRegisteredAtlasIsAFolderOfPictures) {
    Global::ResetSpritePackers();
    Global::InitSpritePacker();
    ASSERT_FALSE(Global::SpritePackers().empty());
    for (const auto& [name, path] : Global::SpritePackers()) {
        fs::path folder = kAssets / "Atlases" / name;
        bool hasPicture = false;
        if (fs::is_directory(folder)) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                hasPicture = hasPicture || entry.path().extension() == ".svg";
            }
        }
        EXPECT_TRUE(hasPicture) << "atlas \"" << name << "\" (" << path << ") has no pictures";
    }
    Global::ResetSpritePackers();
}

// What the level code asks for by a fixed name rather than through data.
TEST_F(ShippedReferences, ResourcesTheLevelCodeNames) {
    std::vector<Wanted> wanted = {
        {"Textures/Background", {".svg"}, "level start"},
        {"Atlases/Level/1", {".svg"}, "countdown"},
        {"Atlases/Level/2", {".svg"}, "countdown"},
        {"Atlases/Level/3", {".svg"}, "countdown"},
        {"Sprites/Ice", {".svg"}, "frozen water"},
        {"Materials/SpriteDefault", {".json"}, "level start"},
        {"Materials/Gray", {".json"}, "greyed hint button"},
        {"Prefabs/Line", {".json"}, "strokes"},
        {"Effects/Prefabs/Eff_Star_Glass", {".json"}, "glass"},
        {"Effects/Prefabs/Eff_FlowLight_Glass", {".json"}, "glass"},
        {"Prefabs/BoomEffect", {".json"}, "steam burst"},
        {"Prefabs/SceneTransitionPanel", {".json"}, "start-up"},
        {"Prefabs/BannerMask", {".json"}, "banner"},
    };
    EXPECT_EQ(missing(wanted), "");
}

TEST_F(ShippedReferences, EveryShippedPictureDraws) {
    int pictures = 0;
    for (const fs::path& file : testing_support::filesUnder(kAssets, {".svg"})) {
        ++pictures;
        auto image = engine::render::SvgImage::load(file, log);
        ASSERT_TRUE(image) << file;
        engine::Vec2 size = image->size();
        auto bitmap = image->rasterize(std::max(1, static_cast<int>(size.x / 4)),
                                       std::max(1, static_cast<int>(size.y / 4)), log);
        EXPECT_FALSE(bitmap.empty()) << file;
    }
    EXPECT_GT(pictures, 20);
    for (const auto& line : captured.lines()) ADD_FAILURE() << line.text;
}

}  // namespace
