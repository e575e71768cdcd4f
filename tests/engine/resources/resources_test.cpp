/*
 * Checks loading by relative path from an asset folder, the refusal of paths that lead out of it,
 * the log lines for failures and the cache on top. Each test starts with a fresh folder that has a
 * readable file just outside the assets, so a path that escaped would return text instead of
 * nothing.
 */
#include "engine/resources/resources.h"

#include <gtest/gtest.h>

#include "../test_world.h"

namespace {

using testing_support::TempDir;

// dir is declared before assets, whose initializer uses it, and captured before log, which writes
// to its sink.
struct ResourcesTest : ::testing::Test {
    TempDir dir;
    engine::CapturedLog captured;
    engine::Logger log{captured.sink()};
    std::filesystem::path assets = dir.path() / "assets";
    void SetUp() override {
        dir.write("assets/Json/Level.json", R"([{"ID": 1}])");
        dir.write("assets/notes.txt", "hello");
        dir.write("secret.txt", "outside");
    }
};

TEST_F(ResourcesTest, LoadsByPathWithOrWithoutExtension) {
    engine::Resources r(assets, log);
    EXPECT_EQ(r.loadText("notes"), "hello");
    EXPECT_EQ(r.loadText("notes.txt"), "hello");
    auto json = r.loadJson("Json/Level");
    ASSERT_TRUE(json);
    EXPECT_EQ((*json)[0]["ID"], 1);
}

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheFolder) {
    // The link's own name lies inside the folder and it is its target that lies outside, so a
    // check of the path's text alone would let it through.
    std::filesystem::create_symlink(dir.path() / "secret.txt", assets / "link.txt");
    engine::Resources r(assets, log);
    for (const char* path : {"../secret", "Json/../../secret", "/etc/passwd", "..", "Json\\..\\x",
                             "link", "", "C:/x"}) {
        // Cleared for each path, so the count of one belongs to that path alone.
        captured.clear();
        EXPECT_FALSE(r.loadText(path)) << path;
        EXPECT_EQ(captured.count("refused resource path"), 1u) << path;
    }
}

TEST_F(ResourcesTest, MissingAndMalformedFilesGiveOneClearLine) {
    // The comma before the closing bracket makes this invalid JSON.
    dir.write("assets/Json/Bad.json", "[{\"ID\": 1,]");
    engine::Resources r(assets, log);
    EXPECT_FALSE(r.loadJson("Json/Nope"));
    EXPECT_FALSE(r.loadJson("Json/Bad"));
    ASSERT_EQ(captured.lines().size(), 2u);
    EXPECT_NE(captured.lines()[0].text.find("missing resource \"Json/Nope\""), std::string::npos);
    EXPECT_NE(captured.lines()[1].text.find("malformed JSON in resource \"Json/Bad\""),
              std::string::npos);
}

TEST_F(ResourcesTest, CacheLoadsOnceAndReportsAFailureOnce) {
    engine::Resources r(assets, log);
    int loads = 0;
    // The loader gets the resolved file, extension included, which is why "notes" yields
    // "notes.txt".
    engine::ResourceCache<std::string> cache(r, {".txt"}, [&](const std::filesystem::path& f) {
        ++loads;
        return std::make_shared<std::string>(f.filename().string());
    });
    EXPECT_EQ(*cache.get("notes"), "notes.txt");
    EXPECT_EQ(*cache.get("notes"), "notes.txt");
    EXPECT_EQ(cache.get("absent"), nullptr);
    EXPECT_EQ(cache.get("absent"), nullptr);
    // The absent key never reaches the loader, and its second lookup adds no second log line: the
    // failure is remembered too.
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(captured.count("missing resource"), 1u);
}

}  // namespace
