/*
 * Drives clips by hand-stepped frames and checks the values they leave on nodes. The fixture
 * writes two clips as JSON assets, loads them and adds them by name to a player on a chest whose
 * lid and glow the tracks reach by path. Those tests cover playing, looping, stopping and speed.
 * The rest build their own worlds to check what happens to faulty tracks, to tracks whose target
 * is absent, and to players described in data. Expected numbers follow from the frame lengths, so
 * changing a step or a key time means working them out again.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../test_world.h"
#include "anim_support.h"
#include "engine/anim/anim_components.h"
#include "engine/anim/clip_loader.h"
#include "engine/anim/clip_player.h"

namespace {

using anim_testing::Swatch;
using engine::Node;
using engine::anim::ClipPlayer;
using testing_support::TestWorld;

// A chest: the lid turns open, a glow under it comes on half way and warms up, the
// chest's picture changes at the end and it squashes and springs back.
constexpr const char* kOpen = R"({"tracks": [
  {"path": "Lid", "property": "rotation",
   "keys": [{"time": 0, "value": 0}, {"time": 0.2, "value": 90, "ease": "InQuad"}]},
  {"path": "Lid/Glow", "property": "active",
   "keys": [{"time": 0, "value": false}, {"time": 0.1, "value": true}]},
  {"path": "Lid/Glow", "property": "color",
   "keys": [{"time": 0, "value": "#FFFFFF00"}, {"time": 0.2, "value": [1, 0.5, 0, 1]}]},
  {"property": "sprite", "keys": [{"time": 0, "value": "closed"}, {"time": 0.2, "value": "open"}]},
  {"property": "scale",
   "keys": [{"time": 0, "value": 1}, {"time": 0.1, "value": [1.2, 0.8]}, {"time": 0.2, "value": 1}]}
]})";

// No ease is given and the turn is even: a quarter of a second is 90 degrees, which the looping,
// speed and data tests count on.
constexpr const char* kSpin = R"({"tracks": [{"path": "Lid", "property": "rotation",
  "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 360}]}]})";

struct ClipPlayerTest : ::testing::Test {
    TestWorld t;
    Node* chest = nullptr;
    Node* lid = nullptr;
    Node* glow = nullptr;
    Swatch* chestLook = nullptr;
    Swatch* glowLook = nullptr;
    ClipPlayer* player = nullptr;

    // The asset files must be written before loadClip reads them. The lid and glow need the names
    // used in the track paths, and the swatches give the colour and sprite tracks something to
    // set.
    ClipPlayerTest() {
        t.assets.write("Animations/Open.json", kOpen);
        t.assets.write("Animations/Spin.json", kSpin);
        chest = t.world->createNode("Chest");
        lid = chest->createChild("Lid");
        glow = lid->createChild("Glow");
        chestLook = chest->add<Swatch>();
        glowLook = glow->add<Swatch>();
        player = chest->add<ClipPlayer>();
        player->addClip("open", engine::anim::loadClip(t.resources, "Animations/Open"));
        player->addClip("spin", engine::anim::loadClip(t.resources, "Animations/Spin"));
    }
};

TEST_F(ClipPlayerTest, PlaysANamedClipOnceAndCallsBackAtTheEnd) {
    int done = 0;
    ASSERT_TRUE(player->play("open", false, [&] { ++done; }));
    // The first values are set at once.
    EXPECT_FALSE(glow->activeSelf());
    EXPECT_EQ(chestLook->sprites, (std::vector<std::string>{"closed"}));
    t.frames(1, 0.05);
    // 0.05 s is a quarter of the 0.2 s turn, and InQuad squares it: 0.25 * 0.25 = 0.0625 of 90
    // degrees. The ease is written on the second key, so a key's ease shapes the way towards it.
    EXPECT_NEAR(lid->localRotation(), 90 * 0.0625f, 1e-4);
    // The scale has a key at 0.1 s, so here it is half way from 1 to (1.2, 0.8). A single number
    // in the data stands for both axes.
    EXPECT_NEAR(chest->localScale().x, 1.1f, 1e-4);
    EXPECT_NEAR(chest->localScale().y, 0.9f, 1e-4);
    // The colour runs evenly over 0.2 s. A quarter of the way, alpha has gone from 0 to 0.25 and
    // green from 1 to 1 - 0.5 / 4 = 0.875.
    EXPECT_NEAR(glowLook->color.a, 0.25f, 1e-4);
    EXPECT_NEAR(glowLook->color.g, 0.875f, 1e-4);
    EXPECT_FALSE(glow->activeSelf());
    t.frames(1, 0.05);
    // The clip is now at 0.1 s, exactly on the key. On and off values do not blend: the old one
    // holds until the next key's time is reached.
    EXPECT_TRUE(glow->activeSelf());
    EXPECT_TRUE(player->isPlaying("open"));
    t.frames(2, 0.05);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FLOAT_EQ(lid->localRotation(), 90);
    EXPECT_EQ(glowLook->color, (engine::Color{1, 0.5f, 0, 1}));
    // The sprite was set on each change, not every frame.
    EXPECT_EQ(chestLook->sprites, (std::vector<std::string>{"closed", "open"}));
    // A clip that has ended keeps its last pose and must not call back again.
    t.frames(5, 0.05);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(lid->localRotation(), 90);
}

TEST_F(ClipPlayerTest, ALoopingClipKeepsGoingUntilStopped) {
    int done = 0;
    player->play("spin", true, [&] { ++done; });
    t.frames(9, 0.25);  // two turns and a quarter
    EXPECT_TRUE(player->isPlaying("spin"));
    // 9 * 0.25 is 2.25 s. The clip is 1 s long, so its time wraps to 0.25 and the lid stands at 90
    // degrees.
    EXPECT_NEAR(lid->localRotation(), 90, 1e-3);
    EXPECT_NEAR(player->clipTime(), 0.25, 1e-9);
    player->stop();
    t.frames(2, 0.25);
    EXPECT_NEAR(lid->localRotation(), 90, 1e-3);
    // Neither coming round to the start twice nor being stopped counts as an end, so the callback
    // has not run.
    EXPECT_EQ(done, 0);

    // Playing another clip from a completion callback chains them.
    player->play("open", false, [&] { player->play("spin", true); });
    // The opening clip takes four of these frames. The callback then starts the spin from inside
    // the player's own update, and that new clip must survive the ending of the old one.
    t.frames(5, 0.05);
    EXPECT_TRUE(player->isPlaying("spin"));
    EXPECT_FALSE(player->play("missing"));
    EXPECT_TRUE(t.captured.contains("no clip named \"missing\""));
}

TEST_F(ClipPlayerTest, SpeedAndUnscaledTimeDecideHowFastItRuns) {
    player->setSpeed(2);
    player->setUnscaled(true);
    t.world->setTimeScale(0);
    player->play("spin", false);
    t.frames(1, 0.25);
    // With the time scale at 0 a player on scaled time would stand still. On unscaled time, 0.25 s
    // at speed 2 is half a second of the clip, or 180 degrees.
    EXPECT_NEAR(lid->localRotation(), 180, 1e-3);
}

// A fault costs its own track and not the clip. The first three tracks each fail for a different
// reason: an unknown property, a number where a pair is needed, and an unknown ease.
TEST(ClipData, BadTracksAreReportedWithTheFileAndLeftOut) {
    TestWorld t;
    t.assets.write("Animations/Bad.json", R"({"tracks": [
      {"property": "wobble", "keys": [{"time": 0, "value": 1}]},
      {"property": "position", "keys": [{"time": 0, "value": 3}]},
      {"property": "rotation", "keys": [{"time": 0, "value": 1, "ease": "Sideways"}]},
      {"property": "rotation", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 10}]}
    ]})");
    t.assets.write("Animations/NotAClip.json", R"([1, 2])");
    auto clip = engine::anim::loadClip(t.resources, "Animations/Bad");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->tracks.size(), 1u);
    // The length comes from the last key of the one good track.
    EXPECT_DOUBLE_EQ(clip->length, 0.5);
    EXPECT_TRUE(t.captured.contains("Animations/Bad.json: track 0: unknown property \"wobble\""));
    EXPECT_TRUE(t.captured.contains("Animations/Bad.json: track 1: key 0: value must be [x, y]"));
    EXPECT_TRUE(t.captured.contains("Animations/Bad.json: track 2: key 0: unknown ease"));
    // Without a tracks array there is nothing to keep, so the result is null, as it is for a file
    // that does not exist.
    EXPECT_FALSE(engine::anim::loadClip(t.resources, "Animations/NotAClip"));
    EXPECT_TRUE(t.captured.contains("Animations/NotAClip.json: a clip needs a \"tracks\" array"));
    EXPECT_FALSE(engine::anim::loadClip(t.resources, "Animations/Missing"));
}

// The door has no child called Hinge and no component with a colour, so two of the three tracks
// have no target. The position track must still play.
TEST(ClipData, TracksOnMissingObjectsAreReportedOnceAndSkipped) {
    TestWorld t;
    Node* door = t.world->createNode("Door");
    auto* player = door->add<ClipPlayer>();
    engine::anim::Clip clip;
    clip.name = "door clip";
    clip.add({.path = "Hinge",
              .property = engine::anim::Property::Rotation,
              .keys = {engine::anim::Key::number(0, 0), engine::anim::Key::number(1, 45)}});
    clip.add({.path = "",
              .property = engine::anim::Property::Color,
              .keys = {engine::anim::Key::color(0, engine::Color::black())}});
    clip.add({.path = "",
              .property = engine::anim::Property::Position,
              .keys = {engine::anim::Key::vec(0, {0, 0}),
                       engine::anim::Key::vec(1, {2, 0}, engine::tween::Ease::OutQuad)}});
    player->addClip("swing", std::make_shared<engine::anim::Clip>(clip));
    player->play("swing", true);
    t.frames(3, 0.25);
    player->play("swing", true);
    t.frames(2, 0.25);
    // The clip was started twice and stepped five times, yet each complaint may appear once, or a
    // looping clip would flood the log.
    EXPECT_EQ(t.captured.count("door clip: rotation track on \"Hinge\" finds no such object"), 1u);
    EXPECT_EQ(t.captured.count("door clip: color track on \"Door\" finds nothing with a colour"),
              1u);
    // The second play starts again from 0, so two frames make 0.5 s, and OutQuad gives 1 - 0.5 *
    // 0.5 = 0.75 of the way to 2. Had it carried on from the first play, the clip would stand at
    // 0.25 s and x at 0.875.
    EXPECT_NEAR(door->localPosition().x, 2 * 0.75f, 1e-4);
}

TEST(ClipData, ComponentsComeFromDataWithClipsByPathOrInline) {
    TestWorld t;
    // The world finds the type "ClipPlayer" by name in the registry, so this must come before
    // instantiate.
    engine::anim::registerAnimComponents(t.registry);
    t.assets.write("Animations/Spin.json", kSpin);
    Node* wheel = t.world->instantiate(nlohmann::json::parse(R"({
      "name": "Wheel", "children": [{"name": "Lid"}],
      "components": [{"type": "ClipPlayer", "play": "spin", "loop": true, "speed": 0.5,
        "clips": {"spin": "Animations/Spin",
                  "nod": {"tracks": [{"property": "rotation",
                          "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 20}]}]}}}]
    })"),
                                       nullptr, "wheel data");
    ASSERT_TRUE(wheel);
    auto* player = wheel->get<ClipPlayer>();
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->hasClip("nod"));
    t.frames(3, 0.25);  // the first frame starts it; then half a second at half speed
    EXPECT_TRUE(player->isPlaying("spin"));
    // Two frames of 0.25 s at speed 0.5 are 0.25 s of the clip, a quarter turn.
    EXPECT_NEAR(wheel->find("Lid")->localRotation(), 90, 1e-3);
}

}  // namespace
