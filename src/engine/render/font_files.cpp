/*
 * Picks one font file per face from an ordered list of acceptable names. For each face,
 * locateFonts() has find() probe the assets and known folders directly, and only then walk the
 * wider folders recursively. Filesystem errors count as not found, and a face without a match gets
 * an empty path.
 */
#include "engine/render/font_files.h"

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <vector>

namespace engine::render {

namespace fs = std::filesystem;

namespace {

// File names, best first.
using Wanted = std::initializer_list<const char*>;

const Wanted kLatin{"DejaVuSans.ttf"};
const Wanted kLatinBold{"DejaVuSans-Bold.ttf"};
// Other CJK families stand in when WenQuanYi is not there; all of them cover Chinese.
const Wanted kCjk{"wqy-microhei.ttc", "wqy-zenhei.ttc", "NotoSansCJK-Regular.ttc",
                  "DroidSansFallbackFull.ttf"};

bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

std::optional<fs::path> searchFolder(const fs::path& folder, const char* name) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return std::nullopt;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    // increment(ec) reports a failure through ec instead of throwing, and the first one ends the
    // walk of this folder.
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().filename() == name && isFile(it->path())) return it->path();
    }
    return std::nullopt;
}

fs::path find(const FontSearch& search, const Wanted& wanted) {
    std::vector<fs::path> direct;
    if (!search.assetsFonts.empty()) direct.push_back(search.assetsFonts);
    direct.insert(direct.end(), search.known.begin(), search.known.end());
    for (const fs::path& folder : direct) {
        // The folder outranks the name here: NotoSansCJK-Regular.ttc in the assets folder beats
        // wqy-microhei.ttc in a known one.
        for (const char* name : wanted) {
            if (isFile(folder / name)) return folder / name;
        }
    }
    for (const char* name : wanted) {
        for (const fs::path& folder : search.folders) {
            if (auto found = searchFolder(folder, name)) return *found;
        }
    }
    return {};
}

}  // namespace

FontSearch FontSearch::standard(const fs::path& assetsRoot) {
    FontSearch s;
    if (!assetsRoot.empty()) s.assetsFonts = assetsRoot / "Fonts";
    s.known = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/wqy"};
    s.folders = {"/usr/share/fonts", "/usr/local/share/fonts"};
    // An empty variable is treated like an unset one; it would otherwise add the relative path
    // "fonts".
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        s.folders.push_back(fs::path(data) / "fonts");
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        s.folders.push_back(fs::path(home) / ".local/share/fonts");
        s.folders.push_back(fs::path(home) / ".fonts");
    }
    return s;
}

std::string FontSearch::describe() const {
    std::string out = assetsFonts.empty() ? "" : assetsFonts.string();
    for (const auto* list : {&known, &folders}) {
        for (const fs::path& f : *list) out += (out.empty() ? "" : ", ") + f.string();
    }
    return out;
}

FontFiles locateFonts(const FontSearch& search) {
    FontFiles files;
    files.latin = find(search, kLatin);
    files.latinBold = find(search, kLatinBold);
    files.cjk = find(search, kCjk);
    return files;
}

}  // namespace engine::render
