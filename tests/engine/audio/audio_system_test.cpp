/*
 * Checks that clips load by resource path and that voices live and end as their players direct.
 * Every test builds an AudioWorld with a silent system; the voice tests then attach a player to a
 * node and move time on with frames(), at 60 a second. Results are read from both sides: state and
 * position from the player, voice count and volume from the system. Loading problems are read from
 * the captured log lines.
 */
#include "engine/audio/audio_system.h"

#include <gtest/gtest.h>

#include "../test_world.h"
#include "clip_files.h"
#include "engine/audio/audio_player.h"

namespace {

using engine::audio::AudioPlayer;
using engine::audio::AudioSystem;

// A world with a silent audio system and a few clips in its assets.
struct AudioWorld : testing_support::TestWorld {
    std::unique_ptr<AudioSystem> audio = AudioSystem::silent(resources);

    AudioWorld() {
        clip("Audios/half", audio_testing::wavBytes(0.5), ".wav");
        // 44100 frames at 22050 a second give the 2 s that the tests expect.
        clip("Audios/two", audio_testing::oggVorbisBytes(22050, 1, 44100), ".ogg");
        world->addSystem(audio.get());
    }
    // Members are destroyed after this body but before the base class, so without the removal the
    // world would outlive a system it still points to. Some tests have removed the system by then,
    // and one has also reset it, so this call can pass an absent or null system.
    ~AudioWorld() { world->removeSystem(audio.get()); }
    // Resource paths carry no extension, so it is passed separately and joined only for the file
    // on disk; loadClip() gets the bare path.
    void clip(const std::string& path, const std::string& bytes, const std::string& extension) {
        audio_testing::writeFile(assets.path() / (path + extension), bytes);
    }
    AudioPlayer* player(const std::string& path, bool loop = false) {
        auto* p = world->createNode("Sound")->add<AudioPlayer>();
        p->setClip(audio->loadClip(path));
        p->setLoop(loop);
        return p;
    }
};

TEST(AudioClips, LoadByResourcePathWithEitherExtension) {
    AudioWorld t;
    auto half = t.audio->loadClip("Audios/half");
    auto two = t.audio->loadClip("Audios/two");
    ASSERT_TRUE(half && two);
    EXPECT_EQ(half->name(), "half");
    EXPECT_DOUBLE_EQ(half->length(), 0.5);
    EXPECT_DOUBLE_EQ(two->length(), 2.0);
    EXPECT_EQ(t.audio->loadClip("Audios/half"), half);  // loaded once
    EXPECT_TRUE(t.captured.lines().empty());
}

TEST(AudioClips, MissingOrBadFileIsReportedOnceNamingIt) {
    AudioWorld t;
    t.clip("Audios/notes", "just some text", ".wav");
    // Six failing loads may leave only two lines, so a failure has to be remembered just as a
    // loaded clip is. The call order here decides which line comes first.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t.audio->loadClip("Audios/absent"), nullptr);
        EXPECT_EQ(t.audio->loadClip("Audios/notes"), nullptr);
    }
    ASSERT_EQ(t.captured.lines().size(), 2u);
    EXPECT_NE(t.captured.lines()[0].text.find("Audios/absent"), std::string::npos);
    EXPECT_NE(t.captured.lines()[1].text.find("notes.wav"), std::string::npos);
    EXPECT_NE(t.captured.lines()[1].text.find("not a WAVE or Ogg Vorbis file"), std::string::npos);
}

TEST(AudioVoices, OneShotEndsWhenItsClipHasPlayedThrough) {
    AudioWorld t;
    AudioPlayer* p = t.player("Audios/half");
    p->play();
    EXPECT_TRUE(p->isPlaying());
    t.frames(29);  // 0.483 s
    EXPECT_TRUE(p->isPlaying());
    EXPECT_NEAR(p->playbackPosition(), 29.0 / 60, 1e-9);
    // 31 frames make 0.517 s, past the end of the clip. Frame 30 is not checked by itself, since a
    // sum of 1/60 s steps can land a hair to either side of 0.5.
    t.frames(2);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(t.audio->voiceCount(), 0u);
}

TEST(AudioVoices, PlaybackRunsOnRealTimeNotGameTime) {
    AudioWorld t;
    // Scale 0 stops game time, so the clip can reach its end only on unscaled time.
    t.world->setTimeScale(0);
    AudioPlayer* p = t.player("Audios/half");
    p->play();
    t.frames(31);
    EXPECT_FALSE(p->isPlaying());
}

TEST(AudioVoices, LoopWrapsAndPauseHoldsThePosition) {
    AudioWorld t;
    AudioPlayer* p = t.player("Audios/half", true);
    p->play();
    t.frames(45);  // 0.75 s: once round and a half-way
    EXPECT_TRUE(p->isPlaying());
    EXPECT_NEAR(p->playbackPosition(), 0.25, 1e-9);
    p->pause();
    // 100 frames are 1.667 s; a voice that ran on would wrap to about 0.417, not stay at 0.25.
    t.frames(100);
    EXPECT_TRUE(p->isPaused());
    EXPECT_FALSE(p->isPlaying());
    EXPECT_NEAR(p->playbackPosition(), 0.25, 1e-9);
    p->resume();
    t.frames(6);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_NEAR(p->playbackPosition(), 0.35, 1e-9);
    p->play();  // from the start again, on a fresh voice
    EXPECT_EQ(p->playbackPosition(), 0);
    // A count of one shows that the paused-and-resumed voice was released, not left sounding under
    // the new one.
    EXPECT_EQ(t.audio->voiceCount(), 1u);
}

TEST(AudioVoices, ResumeStartsAPlayerThatIsNotPlaying) {
    AudioWorld t;
    AudioPlayer* p = t.player("Audios/half");
    p->resume();
    EXPECT_TRUE(p->isPlaying());
    t.frames(6);
    p->resume();  // already playing: left be
    EXPECT_NEAR(p->playbackPosition(), 0.1, 1e-9);
}

TEST(AudioVoices, VolumeIsClampedAndReachesTheVoice) {
    AudioWorld t;
    AudioPlayer* p = t.player("Audios/half", true);
    p->setVolume(0.25f);
    p->play();
    // The volume was set before any voice existed, so play() has to hand it on; the two later
    // changes have to reach a voice already playing.
    EXPECT_EQ(t.audio->volume(p->voice()), 0.25f);
    p->setVolume(3);
    EXPECT_EQ(t.audio->volume(p->voice()), 1.0f);
    p->setVolume(-1);
    EXPECT_EQ(t.audio->volume(p->voice()), 0.0f);
}

TEST(AudioVoices, StopAndDestroyingTheObjectEndTheSound) {
    AudioWorld t;
    AudioPlayer* a = t.player("Audios/half", true);
    AudioPlayer* b = t.player("Audios/two", true);
    a->play();
    b->play();
    a->stop();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(t.audio->voiceCount(), 1u);
    // Deactivation ends the voice at once, with no frame in between, whereas destroy() below takes
    // effect when the frame ends.
    b->node().setActive(false);
    EXPECT_EQ(t.audio->voiceCount(), 0u);
    b->node().setActive(true);
    // Gives destroy() a live voice to end; otherwise a count of zero would prove nothing.
    b->play();
    b->node().destroy();
    t.frames(1);
    EXPECT_EQ(t.audio->voiceCount(), 0u);
}

TEST(AudioVoices, NothingPlaysWithoutAClipOrAnAudioSystem) {
    AudioWorld t;
    AudioPlayer* noClip = t.world->createNode("Quiet")->add<AudioPlayer>();
    noClip->play();
    EXPECT_FALSE(noClip->isPlaying());

    AudioPlayer* p = t.player("Audios/half");
    // The player already holds its clip here, so the system is the only thing it lacks.
    t.world->removeSystem(t.audio.get());
    p->play();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(t.audio->voiceCount(), 0u);
}

TEST(AudioVoices, PlayerOutlivingItsSystemIsHarmless) {
    AudioWorld t;
    AudioPlayer* p = t.player("Audios/half", true);
    p->play();
    t.world->removeSystem(t.audio.get());
    // Frees the system while the player had a voice on it, so each call below must notice the loss
    // without touching the freed object.
    t.audio.reset();
    EXPECT_FALSE(p->isPlaying());
    p->setVolume(0.5f);
    p->pause();
    p->stop();
}

}  // namespace
