/*
 * Drives the audio service frame by frame over generated wav clips and checks what it leaves
 * behind: child nodes, player state, volume and log lines. The fixture resets the static game
 * state, writes the clips, attaches the host to the world and only then fetches the service. Sixty
 * frames make one second, so fades and clip ends are checked at frame counts just before and after
 * they fall due. The music volume is kept in the static PlayerSystem::Volume, which the tests
 * compare with the player's own volume.
 */
#include "game/services/audio_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../engine/audio/clip_files.h"
#include "../../engine/test_world.h"
#include "engine/audio/audio_system.h"
#include "game/core/game_host.h"
#include "game/core/player_system.h"

namespace {

using engine::audio::AudioPlayer;
using engine::audio::AudioSystem;

constexpr const char* kPencil = "Pencil Writing On Paper Sound";

// The service on a world over scratch assets: a 0.25 s "button", 4 s "main", 3 s
// "level", a 1 s pencil loop, and one empty scene to load.
struct AudioManagerTest : ::testing::Test {
    testing_support::TestWorld t;
    AudioManager* audio = nullptr;

    void SetUp() override {
        // The switches and the volume are statics, so values left by an earlier test in the same
        // process would otherwise carry over.
        PlayerSystem::ResetState();
        clip("button", 0.25);
        clip("main", 4);
        clip("level", 3);
        clip(kPencil, 1);
        t.assets.write("Scenes/build.json", R"(["Empty"])");
        t.assets.write("Scenes/Empty.json", R"({"objects": []})");
        GameHost::Attach(t.world.get(), nullptr, nullptr);
        // Fetched after the host has its world, because the service lives in that world and goes
        // when the world is cleared.
        audio = AudioManager::GetInstance();
    }
    void TearDown() override {
        // Takes the service with it, so audio must not be used from here on.
        t.world->clear();
        GameHost::Reset();
        PlayerSystem::ResetState();
    }
    void clip(const std::string& name, double seconds) const {
        audio_testing::writeFile(t.assets.path() / ("Audios/" + name + ".wav"),
                                 audio_testing::wavBytes(seconds));
    }
    // The sounds of that name still alive under the service.
    std::vector<engine::Node*> sounds(const std::string& name) const {
        std::vector<engine::Node*> out;
        for (engine::Node* n : audio->node().children()) {
            // A destroyed node can still be listed among the children for a while, so being listed
            // does not prove that a sound is alive.
            if (n->name() == name && !n->isDestroyed()) out.push_back(n);
        }
        return out;
    }
    AudioPlayer* music() const { return audio->MusicPlayer(); }
    // Music at full volume, its fade-in over.
    void playingMain() {
        audio->BGMPlay("main");
        // One frame more than the 60 of the fade, so the volume stands at exactly 1.
        t.frames(61);
        // A fatal assertion in a helper leaves only the helper; the calling test goes on with the
        // failure recorded.
        ASSERT_EQ(PlayerSystem::Volume, 1.0f);
    }
};

TEST_F(AudioManagerTest, SoundPlaysOnANamedChildThatGoesWhenTheClipEnds) {
    audio->SoundPlay("button", false);
    audio->SoundPlay("button", false);
    auto buttons = sounds("button");
    ASSERT_EQ(buttons.size(), 2u);
    AudioPlayer* player = buttons[1]->get<AudioPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(audio->LastSoundPlayer(), player);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FALSE(player->loop());
    EXPECT_EQ(player->volume(), 1.0f);

    // The 0.25 s clip lasts 15 frames. The checks sit one frame to either side, so it does not
    // matter exactly which frame removes the nodes.
    t.frames(14);  // 0.233 s
    EXPECT_EQ(sounds("button").size(), 2u);
    t.frames(2);  // 0.267 s
    EXPECT_TRUE(sounds("button").empty());
    EXPECT_EQ(audio->node().childCount(), 0u);
    EXPECT_TRUE(t.captured.lines().empty());
}

TEST_F(AudioManagerTest, SoundSwitchedOffPlaysNothing) {
    // Set when the service already exists, so the switch has to be read when a sound is asked for,
    // not just at creation.
    PlayerSystem::IsSoundOff = true;
    audio->SoundPlay("button", false);
    audio->SoundPlay(kPencil, true);
    EXPECT_EQ(audio->node().childCount(), 0u);
    EXPECT_EQ(audio->LastSoundPlayer(), nullptr);
}

TEST_F(AudioManagerTest, LoopedSoundLastsAcrossScenesUntilStoppedByName) {
    EXPECT_EQ(audio->node().name(), "AudioManager");
    EXPECT_TRUE(audio->node().persistent());
    audio->SoundPlay(kPencil, true);
    audio->SoundPlay(kPencil, true);
    t.frames(90);  // longer than the clip
    // The loops hang under the service's persistent node, which is why both copies come through
    // the scene change.
    ASSERT_TRUE(t.world->loadSceneNow("Empty"));
    t.frames(1);
    ASSERT_EQ(sounds(kPencil).size(), 2u);

    AudioPlayer* first = sounds(kPencil)[0]->get<AudioPlayer>();
    AudioPlayer* second = sounds(kPencil)[1]->get<AudioPlayer>();
    EXPECT_TRUE(first->isPlaying() && second->isPlaying());
    // One call stops one sound, the earliest of that name among the children, so two copies need
    // two stops.
    audio->SoundStop(kPencil);
    EXPECT_FALSE(first->isPlaying());  // at once, not at the end of the frame
    EXPECT_TRUE(second->isPlaying());
    audio->SoundStop(kPencil);
    audio->SoundStop(kPencil);  // none left: nothing happens
    t.frames(1);
    EXPECT_TRUE(sounds(kPencil).empty());
}

TEST_F(AudioManagerTest, MissingOrBrokenClipPlaysNothingWithOneLineNamingIt) {
    t.assets.write("Audios/broken.wav", "this is not a sound");
    for (const std::string name : {"nosuch", "broken"}) {
        SCOPED_TRACE(name);
        t.captured.clear();
        // Music is running first, to show that asking for an unusable track still ends the old
        // one: afterwards there is no player and the name is empty.
        playingMain();
        audio->BGMPlay(name);
        audio->BGMPlay(name);
        audio->SoundPlay(name, false);
        audio->SoundPlay(name, true);
        t.frames(1);
        EXPECT_EQ(music(), nullptr);
        EXPECT_EQ(audio->GetBGMName(), "");
        EXPECT_FALSE(audio->MusicPlaying());
        EXPECT_EQ(audio->node().childCount(), 0u);
        // Four requests for the same bad clip leave a single line, so a failure is remembered by
        // name, across music and effects alike.
        ASSERT_EQ(t.captured.lines().size(), 1u);
        EXPECT_NE(t.captured.lines()[0].text.find("Audios/" + name), std::string::npos);
        EXPECT_EQ(audio->GetResAudioClip(name), nullptr);
    }
}

TEST_F(AudioManagerTest, AnEffectsObjectGoesAfterItsLengthInGameTime) {
    // Game time runs at half speed, the sound at full: 0.25 s of sound is 0.125 s of
    // game time, the same 15 frames.
    t.world->setTimeScale(0.5);
    audio->SoundPlay("button", false);
    // At half speed 14 frames are 0.117 s of game time and 16 are 0.133 s, either side of 0.125 s.
    // A lifetime of 0.25 s of game time would take 30 frames and fail the second check.
    t.frames(14);
    EXPECT_EQ(sounds("button").size(), 1u);
    t.frames(2);
    EXPECT_TRUE(sounds("button").empty());
}

TEST_F(AudioManagerTest, MusicFadesInOverOneSecondOfFrames) {
    audio->BGMPlay("main");
    ASSERT_NE(music(), nullptr);
    EXPECT_EQ(music()->node().name(), "LoopSound");
    EXPECT_TRUE(music()->loop());
    EXPECT_EQ(music()->volume(), 0.0f);
    EXPECT_EQ(audio->GetBGMName(), "main");
    EXPECT_TRUE(audio->MusicPlaying());

    float last = PlayerSystem::Volume;
    // 59 frames stay inside the 60-frame fade, so a strict rise can be asked of each one. The fade
    // is linear: at frame 30 it stands at 30/60 = 0.5.
    for (int frame = 1; frame <= 59; ++frame) {
        t.frames(1);
        EXPECT_GT(PlayerSystem::Volume, last) << frame;
        EXPECT_EQ(music()->volume(), PlayerSystem::Volume) << frame;
        last = PlayerSystem::Volume;
        if (frame == 30) {
            EXPECT_NEAR(PlayerSystem::Volume, 0.5, 1e-4);
        }
    }
    EXPECT_LT(PlayerSystem::Volume, 1.0f);
    // This passes the end of the fade, where the volume must be exactly 1; the 30 frames after it
    // show that it does not climb further.
    t.frames(2);
    EXPECT_EQ(PlayerSystem::Volume, 1.0f);
    EXPECT_EQ(music()->volume(), 1.0f);
    t.frames(30);
    EXPECT_EQ(PlayerSystem::Volume, 1.0f);
}

TEST_F(AudioManagerTest, NewTrackReplacesTheOldOneAtOnce) {
    playingMain();
    AudioPlayer* old = music();
    audio->BGMPlay("level");
    // The old player is read before the next frame runs, since its node may be gone after that.
    EXPECT_FALSE(old->isPlaying());
    t.frames(1);
    EXPECT_EQ(sounds("LoopSound").size(), 1u);
    EXPECT_EQ(audio->GetBGMName(), "level");
    EXPECT_EQ(audio->CurrentMusic(), "level");
}

TEST_F(AudioManagerTest, PauseFadesOutThenPausesAndReplayResumes) {
    playingMain();
    audio->BGMPause();
    // MusicPlaying turns false as soon as the pause is asked for, while the player itself goes on
    // until the fade ends.
    EXPECT_FALSE(audio->MusicPlaying());
    t.frames(30);
    EXPECT_NEAR(PlayerSystem::Volume, 0.5, 1e-4);
    EXPECT_TRUE(music()->isPlaying());  // still heard while it fades
    t.frames(31);
    EXPECT_EQ(PlayerSystem::Volume, 0.0f);
    EXPECT_EQ(music()->volume(), 0.0f);
    EXPECT_TRUE(music()->isPaused());
    double position = music()->playbackPosition();
    t.frames(60);
    EXPECT_EQ(music()->playbackPosition(), position);

    audio->BGMReplay();
    EXPECT_TRUE(audio->MusicPlaying());
    t.frames(30);
    EXPECT_NEAR(PlayerSystem::Volume, 0.5, 1e-4);
    // 30 frames add 0.5 s. The position is then about 2.5 s into the 4 s clip, so the loop does
    // not wrap and the sum holds.
    EXPECT_NEAR(music()->playbackPosition(), position + 0.5, 1e-9);  // carried on
    t.frames(31);
    EXPECT_EQ(PlayerSystem::Volume, 1.0f);
    EXPECT_EQ(music()->volume(), 1.0f);
    EXPECT_EQ(audio->GetBGMName(), "main");
}

TEST_F(AudioManagerTest, ReplayDuringAPauseFadeEndsAudible) {
    playingMain();
    audio->BGMPause();
    t.frames(20);
    audio->BGMReplay();
    // The pause fade had 40 frames left. If its ending survived the replay, it would pause the
    // music within these 61 frames.
    t.frames(61);
    ASSERT_NE(music(), nullptr);
    EXPECT_TRUE(music()->isPlaying());
    EXPECT_TRUE(audio->MusicPlaying());
    EXPECT_EQ(PlayerSystem::Volume, 1.0f);
    EXPECT_EQ(music()->volume(), 1.0f);
}

// Asked back while it was fading out for good, the music stays and fades back in.
TEST_F(AudioManagerTest, ReplayDuringAStopFadeKeepsTheMusic) {
    playingMain();
    AudioPlayer* player = music();
    audio->BGMStop();
    t.frames(20);
    float low = PlayerSystem::Volume;
    ASSERT_LT(low, 1.0f);
    audio->BGMReplay();
    // Long enough for both the rest of the stop fade and a full fade-in, so a removal still
    // pending from BGMStop would show.
    t.frames(120);
    // The same player object, not a new one started on the same track.
    ASSERT_EQ(music(), player);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(audio->MusicPlaying());
    EXPECT_EQ(PlayerSystem::Volume, 1.0f);
    EXPECT_EQ(player->volume(), 1.0f);
    EXPECT_EQ(audio->GetBGMName(), "main");
}

TEST_F(AudioManagerTest, ReplayWithoutMusicStartsTheScenesTrack) {
    for (bool mainScene : {true, false}) {
        PlayerSystem::IsMainScene = mainScene;
        audio->BGMReplay();
        EXPECT_EQ(audio->GetBGMName(), mainScene ? "main" : "level");
        EXPECT_TRUE(audio->MusicPlaying());
        audio->BGMStop();
        // Outlasts the 60-frame stop fade. The next round needs the player gone, because with
        // music present BGMReplay resumes it instead of choosing by scene.
        t.frames(70);
        EXPECT_EQ(music(), nullptr);
    }
}

TEST_F(AudioManagerTest, MusicSwitchedOffStartsPausedAtZeroUntilReplayed) {
    PlayerSystem::IsMusicOff = true;
    // Starts at full volume so that the zero below must come from BGMPlay.
    PlayerSystem::Volume = 1;
    audio->BGMPlay("main");
    ASSERT_NE(music(), nullptr);
    EXPECT_EQ(PlayerSystem::Volume, 0.0f);
    EXPECT_TRUE(music()->isPaused());
    t.frames(60);
    EXPECT_EQ(PlayerSystem::Volume, 0.0f);
    EXPECT_TRUE(music()->isPaused());
    EXPECT_FALSE(audio->MusicPlaying());

    PlayerSystem::IsMusicOff = false;
    audio->BGMReplay();
    EXPECT_TRUE(music()->isPlaying());
    t.frames(61);
    EXPECT_EQ(PlayerSystem::Volume, 1.0f);
    EXPECT_EQ(music()->volume(), 1.0f);
}

TEST_F(AudioManagerTest, StopFadesOutAndRemovesThePlayer) {
    audio->BGMStop();  // no music: nothing to do
    EXPECT_EQ(audio->node().childCount(), 0u);

    playingMain();
    AudioPlayer* player = music();
    audio->BGMStop();
    t.frames(30);
    EXPECT_EQ(music(), player);
    EXPECT_TRUE(player->isPlaying());
    // With these the fade is over: the player is given up and the name cleared, and the node has
    // left the children by the next frame.
    t.frames(31);
    EXPECT_EQ(music(), nullptr);
    EXPECT_EQ(audio->GetBGMName(), "");
    EXPECT_EQ(PlayerSystem::Volume, 0.0f);
    t.frames(1);
    EXPECT_EQ(audio->node().childCount(), 0u);
}

TEST_F(AudioManagerTest, PlaysThroughTheWorldsAudioSystemOrASilentOneOfItsOwn) {
    // This world has none, so the service brought one and takes it away again.
    audio->SoundPlay("button", false);
    AudioSystem* own = t.world->findSystem<AudioSystem>();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->backendName(), "silent");
    t.world->clear();
    EXPECT_EQ(t.world->findSystem<AudioSystem>(), nullptr);
    EXPECT_EQ(AudioManager::Instance, nullptr);

    auto shared = AudioSystem::silent(t.resources);
    t.world->addSystem(shared.get());
    audio = AudioManager::GetInstance();
    audio->SoundPlay("button", false);
    audio->BGMPlay("main");
    // One voice for the effect and one for the music, both in the system the world already had.
    EXPECT_EQ(shared->voiceCount(), 2u);
    t.world->clear();
    // The world holds a bare pointer to this system, which dies with the test while the world
    // lives on into TearDown. It is taken out after the nodes that play through it.
    t.world->removeSystem(shared.get());
}

}  // namespace
