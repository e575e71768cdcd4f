/*
 * Runs the font search and the glyph cache over a temporary folder holding no fonts or links to
 * one installed font, so the outcome depends on what each test plants. A test plants its links
 * first, then points a search at the folder and either asks for the paths found or builds a cache
 * on it. The cache reports through a captured log, where the tests count and read the messages.
 */
#include "engine/render/font_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/log.h"
#include "engine/render/glyph_cache.h"
#include "engine/render/text_layout.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::render::FontSearch;
using engine::render::GlyphCache;

const fs::path kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The logger is built from the sink of `captured`, so `captured` must stay declared before `log`.
struct Fonts : ::testing::Test {
    testing_support::TempDir scratch;
    engine::CapturedLog captured;
    engine::Logger log{captured.sink()};

    // A font file under the scratch folder, as a link to the installed one.
    void plant(const fs::path& at) {
        // A link needs its parent folder to exist, but not its target.
        fs::create_directories((scratch.path() / at).parent_path());
        fs::create_symlink(kDejaVu, scratch.path() / at);
    }
};

// Asking twice whether fonts are available must still leave one line, so the failure is not
// reported per call.
TEST_F(Fonts, NoneFoundIsOneLogLineAndTextsLayOutToNothing) {
    FontSearch nowhere;
    nowhere.folders = {scratch.path()};
    GlyphCache glyphs(nowhere, log);
    EXPECT_FALSE(glyphs.available());
    EXPECT_FALSE(glyphs.available());
    ASSERT_EQ(captured.lines().size(), 1u);
    EXPECT_EQ(captured.lines()[0].level, engine::LogLevel::Error);
    EXPECT_TRUE(captured.contains("no font found"));
    EXPECT_TRUE(captured.contains(scratch.path().string()));
    EXPECT_EQ(glyphs.glyph(U'A', 20, false), nullptr);
    engine::ui::TextRun run{"ink", engine::Color::white()};
    EXPECT_TRUE(engine::render::layoutText(glyphs, {&run, 1}, {}, 0).lines.empty());
}

TEST_F(Fonts, FoundDeepInsideASearchedFolderAndAssetsComeFirst) {
    plant("share/fonts/truetype/x/DejaVuSans.ttf");
    FontSearch search;
    search.folders = {scratch.path() / "share"};
    EXPECT_EQ(locateFonts(search).latin, scratch.path() / "share/fonts/truetype/x/DejaVuSans.ttf");
    EXPECT_TRUE(locateFonts(search).cjk.empty());

    // The earlier link stays in place, so both files match and the assets folder has to win.
    plant("assets/Fonts/DejaVuSans.ttf");
    search.assetsFonts = scratch.path() / "assets/Fonts";
    EXPECT_EQ(locateFonts(search).latin, scratch.path() / "assets/Fonts/DejaVuSans.ttf");
}

TEST_F(Fonts, WithoutTheChineseFaceIdeographsAreMissingAndSaySo) {
    plant("fonts/DejaVuSans.ttf");
    FontSearch search;
    search.folders = {scratch.path()};
    GlyphCache glyphs(search, log);
    ASSERT_TRUE(glyphs.available());
    EXPECT_TRUE(captured.contains("no Chinese font found"));
    EXPECT_EQ(captured.lines().size(), 1u);
    EXPECT_FALSE(glyphs.glyph(U'墨', 20, false)->provided);
    EXPECT_TRUE(glyphs.glyph(U'A', 20, false)->provided);
}

}  // namespace
