/*
 * Checks the size read from an SVG's opening tag, first against a table of texts and then against
 * the parser's size for the shipped pictures, and follows with the late parsing that such a size
 * makes possible. The size tests share one rule: the quick reader may decline, but when it answers
 * it has to agree with the parser. The last test takes one image through load, first draw and
 * second draw, and uses the captured log to tell when the document was parsed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "../test_world.h"
#include "engine/platform/log.h"
#include "engine/render/svg_header.h"
#include "engine/render/svg_image.h"
#include "files_under.h"

namespace {

using engine::render::svgHeaderSize;

struct HeaderCase {
    const char* name;
    const char* text;
    // Empty means the reader has to decline.
    std::optional<engine::Vec2> size;
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.name;
}

class SvgHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(SvgHeader, GivesOnlyAPlainPixelSize) {
    const HeaderCase& c = GetParam();
    auto size = svgHeaderSize(c.text);
    // Has to stop the test on a mismatch: a size given where none is expected would make the block
    // below read an empty c.size.
    ASSERT_EQ(size.has_value(), c.size.has_value());
    if (size) {
        EXPECT_FLOAT_EQ(size->x, c.size->x);
        EXPECT_FLOAT_EQ(size->y, c.size->y);
    }
}

// Some rows catch a plain text search. Taking the first "<svg" in after_declaration_and_comment
// would give the commented 1 x 1, not 64 x 32, and finding "width" inside "stroke-width" would
// give 3, not 7.
INSTANTIATE_TEST_SUITE_P(
    Roots, SvgHeader,
    ::testing::Values(
        HeaderCase{"plain", R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80">)",
                   engine::Vec2{120, 80}},
        HeaderCase{"pixels_and_quotes", "<svg height='12.5px' width = \"30\"\nviewBox='0 0 1 1'>",
                   engine::Vec2{30, 12.5f}},
        HeaderCase{"after_declaration_and_comment",
                   "<?xml version=\"1.0\"?>\n<!-- <svg width=\"1\" height=\"1\"> -->\n"
                   "<!DOCTYPE svg>\n<svg width=\"64\" height=\"32\"/>",
                   engine::Vec2{64, 32}},
        HeaderCase{"stroke_width_is_not_width", R"(<svg stroke-width="3" height="9" width="7">)",
                   engine::Vec2{7, 9}},
        // Anything the parser would turn into pixels by its own rules is left to it.
        HeaderCase{"units", R"(<svg width="10mm" height="10mm">)", std::nullopt},
        HeaderCase{"percent", R"(<svg width="100%" height="50">)", std::nullopt},
        HeaderCase{"viewbox_only", R"(<svg viewBox="0 0 10 10">)", std::nullopt},
        HeaderCase{"height_missing", R"(<svg width="10">)", std::nullopt},
        HeaderCase{"zero", R"(<svg width="0" height="10">)", std::nullopt},
        HeaderCase{"negative", R"(<svg width="-4" height="10">)", std::nullopt},
        HeaderCase{"other_root", R"(<html width="10" height="10">)", std::nullopt},
        HeaderCase{"svgfoo_root", R"(<svgfoo width="10" height="10">)", std::nullopt},
        HeaderCase{"unclosed_tag", R"(<svg width="10" height="10")", std::nullopt},
        HeaderCase{"unclosed_comment", "<!-- <svg width=\"1\" height=\"1\">", std::nullopt},
        HeaderCase{"empty", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The quick answer is the parser's answer for every picture that ships.
TEST(SvgHeader, AgreesWithTheParserOnEveryShippedPicture) {
    engine::CapturedLog captured;
    engine::Logger log{captured.sink()};
    int checked = 0;
    for (const auto& file : testing_support::filesUnder(INKFLOW_ASSETS_DIR, {".svg"})) {
        auto quick = svgHeaderSize(testing_support::readText(file));
        // Loaded without the third argument, a sized document can come back unparsed, as the last
        // test shows. Passing true gets the parser's own size to compare with.
        auto parsed = engine::render::SvgImage::load(file, log, true);
        ASSERT_TRUE(parsed) << file;
        // Declining is allowed, but only after the file has loaded.
        if (!quick) continue;
        ++checked;
        EXPECT_FLOAT_EQ(quick->x, parsed->size().x) << file;
        EXPECT_FLOAT_EQ(quick->y, parsed->size().y) << file;
    }
    // Without this the test would pass with nothing compared, if no files were found or the reader
    // declined them all.
    EXPECT_GT(checked, 0);
    EXPECT_TRUE(captured.lines().empty());
}

// A document with a size up front and nonsense after it loads, and says what is wrong
// when it is first drawn, once.
TEST(SvgImage, ABrokenDocumentWithASizeSaysSoWhenDrawn) {
    testing_support::TestWorld t;
    t.assets.write("Sprites/late.svg",
                   "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='20'> <<");
    auto image = engine::render::SvgImage::load(t.assets.path() / "Sprites/late.svg", t.log);
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->parsed());
    EXPECT_FLOAT_EQ(image->size().y, 20);
    EXPECT_TRUE(t.captured.lines().empty());

    // The first call has to parse and logs the failure. The second has to come back empty too,
    // without adding a line.
    EXPECT_TRUE(image->rasterize(10, 20, t.log).empty());
    EXPECT_TRUE(image->rasterize(10, 20, t.log).empty());
    ASSERT_EQ(t.captured.lines().size(), 1u);
    EXPECT_NE(t.captured.lines()[0].text.find("cannot load SVG"), std::string::npos);
    EXPECT_NE(t.captured.lines()[0].text.find("late.svg"), std::string::npos);
}

}  // namespace
