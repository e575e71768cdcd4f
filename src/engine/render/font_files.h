#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine::render {

// The font files interface texts are drawn with. An empty path means that face was not
// found; drawing then falls back on another face or shows nothing.
struct FontFiles {
    std::filesystem::path latin;      // DejaVu Sans
    std::filesystem::path latinBold;  // DejaVu Sans Bold
    std::filesystem::path cjk;        // WenQuanYi Micro Hei (a collection; face 0)

    bool any() const { return !latin.empty() || !cjk.empty(); }
};

// Where fonts are looked for, in order: the game's own assets/Fonts/ folder, the folders
// the Debian packages put them in, then a search through the standard font folders and
// everything below them by file name (fc-match is not on every machine).
struct FontSearch {
    std::filesystem::path assetsFonts;
    std::vector<std::filesystem::path> known;    // looked in directly
    std::vector<std::filesystem::path> folders;  // searched through

    // assets/Fonts, the dejavu and wqy folders of /usr/share/fonts/truetype, then
    // /usr/share/fonts, /usr/local/share/fonts and the user's font folders.
    static FontSearch standard(const std::filesystem::path& assetsRoot);
    // The places as text, for the log line that says nothing was found.
    std::string describe() const;
};

FontFiles locateFonts(const FontSearch& search);

}  // namespace engine::render
